// Calendar and time of the chart: Julian day number, weekday, Julian centuries, sidereal time
// and the right ascension of the midheaven.
#pragma once

#include <string>

#include "control/chart_state.h"

namespace zenqaro {

// Julian day number of a civil date; the Gregorian calendar from 15 October 1582 on, the
// Julian calendar up to 4 October 1582. The days between (5 to 14 October 1582, which never
// were) are counted on in the Julian calendar, and the day is not checked against the month's
// length: the dialog refuses such dates.
double julian_day_number(double year, double month, double day);

// The civil date of a day number, in the calendar julian_day_number takes it in: the Gregorian
// from day number 2299161 (15 October 1582) on, the Julian before. Years are counted
// astronomically (0 is 1 B.C.).
struct CalendarDate {
  int year, month, day;
};
CalendarDate civil_date_of(double day_number);

// 0..6, 0 = Wednesday (the order of the weekday names). Day numbers run on without a break
// across the calendar reform, so the same count holds before it.
double weekday_of(double day_number);

// Julian centuries of the chart moment from JD 2415020.0 (1900) and JD 2451545.0 (2000);
// day_fraction is the Greenwich time as a fraction of the civil date's day.
double centuries_since_1900(double day_number, double day_fraction);
double centuries_since_2000(double day_number, double day_fraction);

// Greenwich mean sidereal time in days (not reduced).
double greenwich_sidereal_time(double centuries_1900, double day_fraction);

// Right ascension of the midheaven in radians, 0..2*PI, for a longitude (west positive).
double ramc_of(double sidereal_time_days, double longitude_west);

// "HHH  MMM  SSS " text of the local sidereal time; 12 hours later for a southern chart.
std::string sidereal_time_text_of(double ramc, bool southern);

// The chart step of the calendar: the chart's day number, weekday, centuries from 1900,
// sidereal time, RAMC and its text.
void compute_calendar(ChartState& chart);

}  // namespace zenqaro
