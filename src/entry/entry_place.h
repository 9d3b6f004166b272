// The fields a named place fills in the dialog, as the presets of options 24 to 26 fill them
// (and in their stead): the longitude and latitude as their replies would be typed, rounded to
// whole minutes, and the zone at the local date and time typed, from the time-zone database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "place/chart_place.h"

namespace zenqaro {

// The replies' forms, west and north positive: 74.00597 W is "74.00", 14.67 E "-14.40",
// 122.12 W "122.07", 5.5 W "05.30"; 40.71427 N is "40.43", 33.8678 S "-33.52". Halves of a
// minute go to the even neighbour.
std::string longitude_reply(double east_degrees);
std::string latitude_reply(double north_degrees);
// Hours behind Greenwich, exact with as few decimals as hold the offset, else with six (within
// 2 ms, so that the seconds are kept): 4 h west is "4", 5 h 30 min east "-5.5", New York's
// local mean time (4 h 56 min 2 s west) "4.933889".
std::string zone_reply(int32_t seconds_east);

// The place's longitude and latitude as presets: the reply with the console's blank before a
// positive number (" 74.00"), or nothing when the field would refuse it.
std::optional<std::string> place_longitude_preset(const ChartPlace& place);
std::optional<std::string> place_latitude_preset(const ChartPlace& place);

// The chart's local date and clock time (date, time and A.M. or P.M. of the dialog) as seconds
// from 1 JAN 1970 0:00 on the place's clocks. A day past its month's end runs into the next.
int64_t local_clock_seconds(const ChartState& chart, char meridiem_letter);

struct PlaceZone {
  double zone = 0;   // hours behind Greenwich, as the reply zone_reply gives reads
  std::string note;  // for a time the clocks skipped or showed twice; else empty
};
// The place's zone at the chart's local date and time; nothing when it lies outside the
// field's range (-12 to 12), as New Zealand's summer time (13 hours east) does.
std::optional<PlaceZone> place_zone(const ChartPlace& place, const ChartState& chart,
                                    char meridiem_letter);

// The menu's note for a local time the clocks skipped or showed twice: both are taken on the
// zone of before the change, which the note gives.
std::string clock_change_note(ClockChange change, double zone);

}  // namespace zenqaro
