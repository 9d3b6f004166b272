// The checks of the typed replies and the chart fields they give. Pure functions: a reply that
// fails its check gives nothing, and the step asks again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/chart_state.h"

namespace zenqaro {

struct DateEntry {
  double day = 0;
  double month = 0;  // 1 (JAN) .. 12 (DEC)
  double year = 0;
  double day_of_year = 0;  // no leap day: 1 MAR is always 60
};
// "DD MON YEAR": exactly 11 characters, blanks at 3 and 7, a day from 1 to 31 and a month
// name in any letter case. The day is not compared with its month's length; the year is any
// whole number its four characters hold (digits, with leading blanks or a minus).
std::optional<DateEntry> check_date(std::string_view reply,
                                    const Slots<int16_t, 13>& month_length);

// The local time in H.MM ("2:45" is read as 2.45), from 1 to below 13; the minutes are not
// tested, so 2.75 passes.
std::optional<double> check_time(std::string reply);
// The hours and minutes that the Greenwich conversion works with: 12.17 is 17 minutes past 0.
double time_after_noon_rule(double local_time);

// "A" or "P" in either case.
std::optional<char> check_meridiem(std::string_view reply);

// Hours behind Greenwich, -12 to 12.
bool zone_in_range(double zone);

// A longitude reply in DDD.MM, west positive: 5 or 6 characters with the point before the
// minutes for the west, 6 or 7 with a leading "-" for the east. `typed` = false (a preset)
// skips the form and keeps only the range, below 180 degrees either way.
std::optional<double> check_longitude(std::string_view reply, bool typed);
// A latitude reply in DD.MM, north positive: exactly 5 characters for the north, 6 with a
// leading "-" for the south, below 90 degrees either way once the minutes are counted (89.60
// is 90 degrees): the houses do not exist at the poles.
std::optional<double> check_latitude(std::string_view reply, bool typed);

// "P", "R" or "K" in either case.
std::optional<HouseSystem> check_house_system(std::string_view reply);

// The chart fields of a checked reply.
void store_date(ChartState& chart, std::string_view reply, const DateEntry& date);
void store_longitude(ChartState& chart, double entry);
void store_latitude(ChartState& chart, double entry);
// A.M. or P.M. by its letter.
void store_meridiem(ChartState& chart, char meridiem_letter);
// The zone, and the Greenwich time from the local time, A.M. or P.M. and the zone.
void store_zone(ChartState& chart, double zone, char meridiem_letter);

}  // namespace zenqaro
