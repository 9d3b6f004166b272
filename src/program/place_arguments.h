// zenqaro's arguments of a place: --place NAME casts every chart of the run for the place of
// that name; --places QUERY lists the places a name matches and ends; --place-names PREFIX the
// names that begin with a prefix.
#pragma once

#include <optional>
#include <string>
#include <ostream>

#include "place/chart_place.h"

namespace zenqaro {

struct PlaceStart {
  std::optional<ChartPlace> place;  // the run's place
  std::optional<int> exit_status;   // or the program ends at once with this status
};

// The place a name names (one match, its zone's rules read). Otherwise a message on `err`: a
// name of several places lists them and asks for a more exact one, and a name of none says so
// (status 2, as for an argument not understood); a zone the time-zone database lacks is status 1.
PlaceStart choose_place(const std::string& query, std::ostream& err);
// The listing of the places a name names on `out` (status 0), or that none is found (status 1).
PlaceStart list_places(const std::string& query, std::ostream& out, std::ostream& err);
// The names of places that begin with `prefix`, one a line, for completing a --place name.
void list_place_names(const std::string& prefix, std::ostream& out);

// One line of a listing: name, region, country, population, coordinates, zone.
std::string place_line(const GazetteerPlace& place);

}  // namespace zenqaro
