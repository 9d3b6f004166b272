// The chart header: the chart data as typed, the Greenwich time and the local mean time.
#pragma once

#include "report/report.h"

namespace zenqaro {

struct LocalMeanTime {
  double clock_hours;  // the local clock time on the 24-hour clock, decimal hours
  double lmt_hm;       // the local mean time in H.MM form, as printed
  double lmt_hours;    // lmt_hm back in decimal hours, 0 <= value < 24
};

LocalMeanTime local_mean_time(const ChartState& chart);

// True when the latitude lies inside the sunrise and sunset tables (10 to 55 degrees north or
// south).
bool inside_sun_tables(double latitude_degrees);

// Writes the date, time and place line and the Greenwich and LMT line. Inside the sunrise
// tables' latitudes the second line stays open at column 53 for the planetary day; outside
// them it is ended there.
LocalMeanTime write_chart_header(Report& report);

}  // namespace zenqaro
