/*
 * Turns a typed place name into the run's place or an exit status, and prints the places or names
 * that match. choose_place and list_places search alike with find_places, and their result holds a
 * place or a status, never both. Only a single match goes on to have its zone rules read.
 * Complaints go to err, so out receives listing lines alone.
 */
#include "program/place_arguments.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zenqaro {

namespace {

constexpr size_t kListedWhenAmbiguous = 20;

// 40.71427 -> 40°43'N: whole minutes, as the dialog takes them.
std::string angle_text(double degrees, char positive, char negative) {
  // Rounding to total minutes before splitting carries a full 60 into the degrees: 10.9999 gives
  // 660 minutes, so 11°00' and not 10°60'.
  const long minutes = std::lrint(std::fabs(degrees) * 60);
  char text[32];
  // A small negative angle that rounds to zero takes the positive letter: -0.005 gives 0°00'N, not
  // 0°00'S.
  std::snprintf(text, sizeof text, "%ld\u00b0%02ld'%c", minutes / 60, minutes % 60,
                degrees < 0 && minutes != 0 ? negative : positive);
  return text;
}

PlaceStart ended(int status) { return PlaceStart{std::nullopt, status}; }

void say_no_place(const std::string& query, std::ostream& err) {
  err << "zenqaro: no place is named \"" << query << "\", nor does any place's name begin with it\n";
}

}  // namespace

PlaceStart list_places(const std::string& query, std::ostream& out, std::ostream& err) try {
  const std::vector<GazetteerPlace> places = find_places(query);
  if (places.empty()) {
    say_no_place(query, err);
    return ended(1);
  }
  for (const GazetteerPlace& p : places) out << place_line(p) << "\n";
  return ended(0);
} catch (const std::exception& e) {
  err << "zenqaro: " << e.what() << "\n";
  return ended(1);
}

PlaceStart choose_place(const std::string& query, std::ostream& err) try {
  const std::vector<GazetteerPlace> places = find_places(query);
  if (places.empty()) {
    say_no_place(query, err);
    return ended(2);
  }
  if (places.size() > 1) {
    // The empty case has returned above, so front() is valid; a place without a region is
    // suggested by its country code.
    const GazetteerPlace& first = places.front();
    err << "zenqaro: \"" << query << "\" names " << places.size() << " places; give a more "
        << "exact name, such as \"" << first.name << ", "
        << (first.region.empty() ? first.country_code : first.region) << "\":\n";
    for (size_t i = 0; i < places.size() && i < kListedWhenAmbiguous; ++i)
      err << "  " << place_line(places[i]) << "\n";
    // With 23 matches, 20 are listed and this adds "and 3 more"; with exactly 20 it stays silent.
    if (places.size() > kListedWhenAmbiguous)
      err << "  and " << places.size() - kListedWhenAmbiguous
          << " more (zenqaro --places lists them all)\n";
    return ended(2);
  }
  try {
    return PlaceStart{ChartPlace{places.front(), ZoneRules::read(places.front().zone)}, std::nullopt};
  } catch (const ZoneError& e) {
    err << "zenqaro: " << e.what() << "\n";
    return ended(1);
  }
} catch (const std::exception& e) {
  err << "zenqaro: " << e.what() << "\n";
  return ended(1);
}

std::string place_line(const GazetteerPlace& p) {
  std::string line = p.name;
  if (!p.region.empty()) line += ", " + p.region;
  line += ", " + p.country + " (" + p.country_code + ")";
  line += "  population " + std::to_string(p.population);
  line += "  " + angle_text(p.latitude, 'N', 'S') + " " + angle_text(p.longitude, 'E', 'W');
  line += "  " + p.zone;
  return line;
}

// The limit goes into the search, and an exception from it passes to the caller.
void list_place_names(const std::string& prefix, std::ostream& out) {
  constexpr size_t kMostNames = 50;
  for (const std::string& name : place_names_beginning(prefix, kMostNames)) out << name << "\n";
}

}  // namespace zenqaro
