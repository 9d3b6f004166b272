// zenqaro's arguments of a place: --place NAME casts every chart of the run for the place of
// that name; --places QUERY lists the places a name matches and ends.
#pragma once

#include <optional>
#include <ostream>

#include "place/chart_place.h"

namespace zenqaro {

struct PlaceStart {
  std::optional<ChartPlace> place;  // the run's place
  std::optional<int> exit_status;   // or the program ends at once with this status
};

// Nothing when the arguments are not --place or --places. Otherwise: the place (one match,
// its zone's rules read), or the listing on `out` (--places: status 0, none found 1), or a
// message on `err`: a name of several places lists them and asks for a more exact one, and a
// name of none says so (status 2, as for an argument not understood); a zone the time-zone
// database lacks is status 1.
std::optional<PlaceStart> take_place_arguments(int argc, char** argv, std::ostream& out,
                                               std::ostream& err);

// One line of a listing: name, region, country, population, coordinates, zone.
std::string place_line(const GazetteerPlace& place);

}  // namespace zenqaro
