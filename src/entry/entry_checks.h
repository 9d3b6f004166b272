// The checks of the typed replies and the chart fields they give. Pure functions: a reply that
// fails its check gives nothing, and the step asks again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "platform/machine/clock.h"

namespace zenqaro {

struct DateEntry {
  double day = 0;
  double month = 0;  // 1 (JAN) .. 12 (DEC)
  double year = 0;
  double day_of_year = 0;  // no leap day: 1 MAR is always 60
};
// The days of a month in the calendar of its date: the Julian calendar (a leap year every
// fourth year) up to 4 October 1582, the Gregorian from 15 October 1582 on. Years are counted
// astronomically (0 is 1 B.C., -1 is 2 B.C.).
int days_in_month(double year, int month);
// Whether the day was ever on a calendar: within its month's length, and not one of 5 to 14
// October 1582, which the Gregorian reform left out.
bool date_exists(double year, int month, int day);

// "DD MON YEAR": exactly 11 characters, blanks at 3 and 7, a day that its month has (date_exists)
// and a month name in any letter case. The year is any whole number its four characters hold
// (digits, with leading blanks or a minus).
std::optional<DateEntry> check_date(std::string_view reply,
                                    const Slots<int16_t, 13>& month_length);

// Whether the minutes of an H.MM or DDD.MM value (its two places after the point, as the chart
// rounds them to whole minutes) are fewer than 60: 2.59 has, 2.60 and 12.99 have not.
bool minutes_below_sixty(double hours_or_degrees);

// The local time in H.MM ("2:45" is read as 2.45), from 1 to below 13, with fewer than 60
// minutes.
std::optional<double> check_time(std::string reply);
// The hours and minutes that the Greenwich conversion works with: 12.17 is 17 minutes past 0.
double time_after_noon_rule(double local_time);

// "A" or "P" in either case.
std::optional<char> check_meridiem(std::string_view reply);

// Hours behind Greenwich, -12 to 12.
bool zone_in_range(double zone);

// A longitude reply in DDD.MM, west positive: 5 or 6 characters with the point before the
// minutes for the west, 6 or 7 with a leading "-" for the east. `typed` = false (a preset)
// skips the form and keeps only the value's checks: below 180 degrees either way, and fewer
// than 60 minutes.
std::optional<double> check_longitude(std::string_view reply, bool typed);
// A latitude reply in DD.MM, north positive: exactly 5 characters for the north, 6 with a
// leading "-" for the south, with fewer than 60 minutes and below 90 degrees either way: the
// houses do not exist at the poles.
std::optional<double> check_latitude(std::string_view reply, bool typed);

// "P", "R" or "K" in either case.
std::optional<HouseSystem> check_house_system(std::string_view reply);

// The three letters of month 1..12 as the dialog takes and writes dates ("SEP").
std::string_view month_name(int month);

// The replies that stand for the moment of now, for an empty date or time: the clock's date
// as "DD MON YEAR" ("02 SEP 1990"), and its time of day on the 12-hour clock with its letter
// (14:45:59 is "2.45" and P, 00:05 "12.05" and A, 12:30 "12.30" and P).
std::string date_reply_of(const ClockDate& date);
struct ClockTimeReply {
  std::string time;
  char meridiem_letter;  // 'A' or 'P'
};
ClockTimeReply time_reply_of(const TimeOfDay& time);

// The chart fields of a checked reply.
void store_date(ChartState& chart, std::string_view reply, const DateEntry& date);
void store_longitude(ChartState& chart, double entry);
void store_latitude(ChartState& chart, double entry);
// A.M. or P.M. by its letter.
void store_meridiem(ChartState& chart, char meridiem_letter);
// The zone, and the Greenwich time from the local time, A.M. or P.M. and the zone.
void store_zone(ChartState& chart, double zone, char meridiem_letter);

}  // namespace zenqaro
