/*
 * Turns the text of a reply into a checked value and writes that value into the chart. The check
 * functions return nothing for a reply they refuse and leave the chart alone, so a caller can
 * simply ask again; the store functions test nothing and rely on a value that has passed its
 * check. Stores have one order to keep: the zone's store works out Greenwich time from the local
 * time already in the chart. Times and coordinates stay in H.MM or DDD.MM form until they are
 * stored.
 */
#include "entry/entry_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "control/basic_math.h"
#include "entry/greenwich.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

// Three letters a month without separators: month m begins at 3 * (m - 1), so SEP, month 9, begins
// at 24.
constexpr std::string_view kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// Character `position` (from 1) of the reply is the decimal point.
bool point_at(std::string_view reply, size_t position) {
  // The length is tested first, so a short reply is never indexed past its end.
  return reply.size() >= position && reply[position - 1] == '.';
}

double sign_of(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// The year's four characters as a whole number: leading blanks, an optional minus, then
// digits to the end. An exponent or a point would let a year of billions through, for which
// no calendar or ephemeris gives a meaningful chart.
std::optional<double> whole_year(std::string_view text) {
  // "  90" gives 90 and " -44" gives -44. Four blanks, a lone minus, or a blank after the first
  // digit or the minus give nothing.
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const bool negative = text[i] == '-';
  if (negative) ++i;
  if (i == text.size()) return std::nullopt;
  double year = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    year = year * 10 + (text[i] - '0');
  }
  return negative ? -year : year;
}

// The Gregorian reform: the day after Thursday 4 October 1582 was Friday 15 October.
constexpr double kReformYear = 1582;
constexpr int kReformMonth = 10;
constexpr int kLastJulianDay = 4, kFirstGregorianDay = 15;

// The year alone decides the calendar, although the reform fell in October: 1582 is a common year
// under both rules. 1500 is a leap year here, 1900 is not, and 2000 is.
bool leap_year(double year) {
  const auto divides = [year](double n) { return year - n * INT(year / n) == 0; };
  if (year <= kReformYear) return divides(4);
  return divides(4) && (!divides(100) || divides(400));
}

}  // namespace

// A month outside 1 to 12 has 0 days, so date_exists refuses every day in it.
int days_in_month(double year, int month) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap_year(year) ? 29 : kDays[month];
}

bool date_exists(double year, int month, int day) {
  if (day < 1 || day > days_in_month(year, month)) return false;
  const bool left_out_by_the_reform = year == kReformYear && month == kReformMonth &&
                                      day > kLastJulianDay && day < kFirstGregorianDay;
  return !left_out_by_the_reform;
}

std::optional<DateEntry> check_date(std::string_view reply,
                                    const Slots<int16_t, 13>& month_length) {
  // Indexes 2 and 6 are the third and seventh characters. The fixed length also keeps the substr
  // calls below within the reply.
  if (reply.size() != 11 || reply[2] != ' ' || reply[6] != ' ') return std::nullopt;
  DateEntry date;
  date.day = read_number(reply.substr(0, 2));
  if (date.day < 1 || date.day > 31) return std::nullopt;
  const std::string name = upper_case(reply.substr(3, 3));
  // Comparing at the starts of months only keeps letters that straddle two names, such as "ANF",
  // from matching. A month still 0 after the loop means that no name matched.
  for (size_t m = 1; m <= 12 && date.month == 0; ++m)
    if (kMonthNames.substr(3 * (m - 1), 3) == name) date.month = static_cast<double>(m);
  if (date.month == 0) return std::nullopt;
  const std::optional<double> year = whole_year(reply.substr(7, 4));
  if (!year) return std::nullopt;
  date.year = *year;
  if (!date_exists(date.year, static_cast<int>(date.month), static_cast<int>(date.day)))
    return std::nullopt;
  // The day plus the lengths of the months before it: 2 SEP adds month_length 1 to 8 to 2. The
  // lengths come from the caller's table, not from days_in_month, so the year has no part in the
  // sum.
  date.day_of_year = date.day;
  for (int m = 1; m < static_cast<int>(date.month); ++m)
    date.day_of_year += month_length[m];
  return date;
}

// Rounding also absorbs binary fractions: 12.60 less 12 comes out slightly below 0.6, which would
// cut to 59 minutes and pass; with the half added it counts as 60 and is refused.
bool minutes_below_sixty(double hours_or_degrees) {
  const double size = std::fabs(hours_or_degrees);
  // Rounded as hm_to_decimal_rounded takes them: 59.5 minutes or more count as a whole hour.
  return INT((size - INT(size)) * 100 + 0.5) < 60;
}

std::optional<double> check_time(std::string reply) {
  std::replace(reply.begin(), reply.end(), ':', '.');
  const double time = read_number(reply);
  if (time < 1 || time >= 13 || !minutes_below_sixty(time)) return std::nullopt;
  return time;
}

// Only the hour 12 changes, so 12.17 becomes 0.17 while 2.45 stays as it is. The hours then run
// from 0 to 11.
double time_after_noon_rule(double local_time) {
  return INT(local_time) == 12 ? local_time - 12 : local_time;
}

std::optional<char> check_meridiem(std::string_view reply) {
  const std::string r = upper_case(reply);
  if (r == "A" || r == "P") return r[0];
  return std::nullopt;
}

bool zone_in_range(double zone) { return zone >= -12 && zone <= 12; }

// The sign of the value selects the form: "74.00" and "122.07" fit the west, "-14.40" and
// "-113.45" the east. Presets skip this because their leading blank changes the length: " 122.07"
// has 7 characters, too many for the west form. The largest value accepted is 179.59.
std::optional<double> check_longitude(std::string_view reply, bool typed) {
  const double v = read_number(reply);
  if (typed) {
    const size_t n = reply.size();
    const bool west_form = (n == 5 && point_at(reply, 3)) || (n == 6 && point_at(reply, 4));
    const bool east_form = (n == 6 && point_at(reply, 4)) || (n == 7 && point_at(reply, 5));
    if (v >= 0 ? !west_form : !east_form) return std::nullopt;
  }
  if (std::fabs(v) >= 180 || !minutes_below_sixty(v)) return std::nullopt;
  return v;
}

// A preset such as " 40.43" has 6 characters because of its blank and would fail the northern
// form, hence `typed`. The limit is tested in decimal degrees, so 89.59 passes and 90.00 does not.
std::optional<double> check_latitude(std::string_view reply, bool typed) {
  const double v = read_number(reply);
  if (typed) {
    const size_t n = reply.size();
    const bool form = v >= 0 ? n == 5 && point_at(reply, 3) : n == 6 && point_at(reply, 4);
    if (!form) return std::nullopt;
  }
  if (!minutes_below_sixty(v)) return std::nullopt;
  // At a pole there is no ascendant and no house circle.
  if (hm_to_decimal(std::fabs(v)) >= 90) return std::nullopt;
  return v;
}

std::optional<HouseSystem> check_house_system(std::string_view reply) {
  const std::string r = upper_case(reply);
  if (r == "P") return HouseSystem::kPlacidus;
  if (r == "R") return HouseSystem::kRegiomontanus;
  if (r == "K") return HouseSystem::kKoch;
  return std::nullopt;
}

// A month out of range is clamped, so 0 gives JAN and 13 gives DEC, and substr stays inside the
// table.
std::string_view month_name(int month) {
  return kMonthNames.substr(3 * static_cast<size_t>(std::clamp(month, 1, 12) - 1), 3);
}

std::string date_reply_of(const ClockDate& date) {
  char text[32];
  const int month = std::clamp(date.month, 1, 12);
  // The precision in %.3s is needed because data() points into the joined names, which do not end
  // after three letters.
  std::snprintf(text, sizeof text, "%02d %.3s %04d", date.day % 100,
                kMonthNames.substr(3 * static_cast<size_t>(month - 1), 3).data(), date.year);
  return text;
}

ClockTimeReply time_reply_of(const TimeOfDay& time) {
  // Hours 0 and 12 both leave no remainder and are written as 12; 14 becomes 2. The letter comes
  // from the 24-hour value, so midnight is A and noon is P.
  const int hours = time.hours % 12 == 0 ? 12 : time.hours % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", hours, time.minutes % 60);
  return {text, time.hours < 12 ? 'A' : 'P'};
}

void store_date(ChartState& chart, std::string_view reply, const DateEntry& date) {
  chart.date_text = std::string(reply);
  chart.chart_day = date.day;
  chart.chart_month = date.month;
  chart.chart_year = date.year;
  chart.day_of_year = date.day_of_year;
}

void store_meridiem(ChartState& chart, char meridiem_letter) {
  chart.local_meridiem = meridiem_letter == 'A' ? "A.M." : "P.M.";
}

// Needs chart.local_time to be stored already. When the time or the letter changes, this must run
// again, or the Greenwich fields keep the old moment.
void store_zone(ChartState& chart, double zone, char meridiem_letter) {
  chart.time_zone = zone;
  const GreenwichTime g = greenwich_time(chart.local_time, meridiem_letter, zone);
  chart.gmt_time = g.time;
  chart.gmt_meridiem = g.meridiem;
  chart.gmt_day_fraction = g.day_fraction;
}

// West is positive: -14.40 stores a negative number of decimal degrees, EAST, and 14.40 without
// its sign. An entry of 0 gives 0 degrees and WEST.
void store_longitude(ChartState& chart, double entry) {
  const double magnitude = std::fabs(entry);
  chart.longitude_degrees = sign_of(entry) * hm_to_decimal_rounded(magnitude);
  chart.longitude_side = entry < 0 ? "EAST" : "WEST";
  chart.longitude_ddmm = magnitude;
}

void store_latitude(ChartState& chart, double entry) {
  const double magnitude = std::fabs(entry);
  chart.latitude_entry = entry;
  chart.latitude_degrees = sign_of(entry) * hm_to_decimal(magnitude);
  chart.latitude_side = entry < 0 ? "SOUTH" : "NORTH";
  chart.latitude_ddmm = magnitude;
  chart.latitude_whole = INT(magnitude);
}

}  // namespace zenqaro
