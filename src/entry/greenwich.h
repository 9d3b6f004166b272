// The Greenwich time of the chart, from the local clock time, A.M. or P.M. and the zone.
#pragma once

#include <string>

namespace zenqaro {

// Where the Greenwich clock value fell before it was brought back onto the 12-hour dial.
enum class DayShift : int {
  kNone = 0,
  kReachedTwelve = 1,  // twelve or more: the other half of the day, or the next day
  kBelowZero = 2,      // below zero: the other half of the day, or the day before
};

struct GreenwichTime {
  double time = 0;  // H.MM on the 12-hour clock
  DayShift shift = DayShift::kNone;
  std::string meridiem;     // "A.M.", "P.M.", "P.M. - PREV DAY" or "A.M. - NEXT DAY."
  double day_fraction = 0;  // of the civil date's day; below 0 or above 1 on another day
};

// `local_time` as typed (1.00 to 12.59, 12.xx meaning xx minutes past 0), `meridiem_letter`
// 'A' or 'P', `zone` in hours behind Greenwich.
GreenwichTime greenwich_time(double local_time, char meridiem_letter, double zone);

}  // namespace zenqaro
