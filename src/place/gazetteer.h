// The gazetteer: the cities of at least 15 000 people that Debian's libgeonames knows, with their
// regions, countries, coordinates, population and IANA time-zone names, and their names in the
// languages of its translations. The build makes it into a block the program carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zenqaro {

struct GazetteerPlace {
  std::string name;          // "New York"
  std::string region;        // "New York"
  std::string country;       // "United States of America"
  std::string country_code;  // "US"
  std::string zone;          // "America/New_York"
  double latitude = 0;       // degrees, north positive
  double longitude = 0;      // degrees, east positive, as the gazetteer has them
  uint32_t population = 0;
};

// The places a query names, the most populous first. The query is a name ("München",
// "Munich", "sao paulo"), optionally followed by areas after commas, each a region's or a
// country's name or code ("Springfield, Illinois", "Springfield, US", "London, Ontario, CA"):
// a place is kept when it lies in every area named. Names compare without regard to case,
// accents, points, apostrophes and dashes. Places of exactly that name come first; when there
// is none, the places whose names begin with it.
std::vector<GazetteerPlace> find_places(std::string_view query);

// The names of the places one of whose names begins with `prefix` (compared as find_places
// compares names), each once, the most populous place's first; at most `most` of them. For
// completing a name as it is typed.
std::vector<std::string> place_names_beginning(std::string_view prefix, size_t most);

// A text folded as place names are compared (case, accents, points, apostrophes and dashes
// taken off), by the gazetteer's own table of folds: "MÜNCHEN" and "munchen" fold alike.
std::string fold_place_name(std::string_view text);

// How many cities the gazetteer holds, and the time zones they lie in (each once).
size_t gazetteer_size();
std::vector<std::string> gazetteer_zones();

}  // namespace zenqaro
