// The planetary day and hour of the question, with the day's sunrise and sunset in local mean
// time from the built-in tables.
#pragma once

#include <string_view>

#include "report/chart_header.h"
#include "report/report.h"

namespace zenqaro {

// The day of the year the tables are read at: a southern chart is read half a year on.
int table_day(double day_of_year, std::string_view latitude_side);

struct SunTimes {
  double sunrise_hours;  // decimal hours, local mean time
  double sunset_hours;
};
// Sunrise and sunset interpolated in latitude and in date from the tables.
SunTimes sun_times(const ChartState& chart);

// 0 = Wednesday .. 6 = Tuesday: before sunrise the planetary day is still the previous day's.
int planetary_day(int weekday_index, double lmt_hours, double clock_hours, double sunrise_hours);
// 1..12 for the hours of the day from sunrise, 13..24 for those of the night from sunset.
int planetary_hour_number(double lmt_hours, double sunrise_hours, double sunset_hours);
// 1..7 in the Chaldean order from Mercury: Mercury, Moon, Saturn, Jupiter, Mars, Sun, Venus.
int hour_ruler_index(int planetary_day, int planetary_hour_number);

std::string_view planetary_day_text(int planetary_day);
std::string_view planetary_hour_text(int hour_ruler_index);

// An H.MM value cut (not rounded) to two decimals.
double cut_to_minutes(double hm);

// The planetary day and hour of the chart, with the day's sunrise and sunset.
struct PlanetaryTimes {
  SunTimes sun;
  int day;          // as planetary_day gives it
  int hour_number;  // as planetary_hour_number gives it
  int hour_ruler;   // as hour_ruler_index gives it
};
PlanetaryTimes planetary_times(const ChartState& chart, const LocalMeanTime& lmt);

// Completes the Greenwich line with the day text at column 53 and writes the sunrise, sunset
// and hour line.
void write_planetary_day_and_hour(Report& report, const LocalMeanTime& lmt);

}  // namespace zenqaro
