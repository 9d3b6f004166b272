#include "report/planetary_hour.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

constexpr int kColumns = 42;

struct LatitudeBand {
  int row;
  double base;
  double width;
};

// Tested from the highest band down; the rows are 10, 20, 30, 40, 46, 50 and 55 degrees.
LatitudeBand latitude_band(double phi) {
  if (phi >= 50) return {5, 50, 5};
  if (phi >= 46) return {4, 46, 4};
  if (phi >= 40) return {3, 40, 6};
  if (phi >= 30) return {2, 30, 10};
  if (phi >= 20) return {1, 20, 10};
  return {0, 10, 10};
}

// Interpolates one table at element i (row and column) in latitude and in date.
double interpolate(const Slots<double, kTableSlots>& table, const ChartState& chart,
                   size_t i, int column, int day, double phi, const LatitudeBand& band) {
  const auto t = [&](size_t k) { return hm_to_decimal(table[k]); };
  const double latitude_correction = (phi - band.base) / band.width * (t(i + kColumns) - t(i));
  double date_correction = 0;
  if (column < kColumns) {
    const double from = chart.day_breaks[column];
    const double to = chart.day_breaks[column + 1];
    date_correction = (day - from) / (to - from) * (t(i + 1) - t(i));
  }
  return t(i) + latitude_correction + date_correction;
}

}  // namespace

int table_day(double day_of_year, std::string_view latitude_side) {
  int d = static_cast<int>(day_of_year);
  if (latitude_side == "SOUTH") {
    d += 183;
    if (d > 365) d -= 365;
  }
  return d;
}

SunTimes sun_times(const ChartState& chart) {
  const double phi = std::fabs(chart.latitude_degrees);
  const int day = table_day(chart.day_of_year, chart.latitude_side);
  int column = kColumns;
  while (column > 1 && chart.day_breaks[column] > day) --column;
  const LatitudeBand band = latitude_band(phi);
  const size_t i = static_cast<size_t>(kColumns * band.row + column);
  return {interpolate(chart.sunrise_table, chart, i, column, day, phi, band),
          interpolate(chart.sunset_table, chart, i, column, day, phi, band)};
}

int planetary_day(int weekday_index, double lmt_hours, double clock_hours, double sunrise_hours) {
  const double apart = std::fabs(lmt_hours - clock_hours);
  // A difference of more than 12 hours puts the LMT on the other side of midnight.
  if ((lmt_hours < sunrise_hours && apart < 12) || (lmt_hours > sunrise_hours && apart > 12))
    return weekday_index == 0 ? 6 : weekday_index - 1;
  return weekday_index;
}

int planetary_hour_number(double lmt_hours, double sunrise_hours, double sunset_hours) {
  const bool by_day = sunrise_hours <= lmt_hours && lmt_hours < sunset_hours;
  double hour_end = by_day ? sunrise_hours : sunset_hours;
  const int night_offset = by_day ? 0 : 12;
  const double hour_length =
      by_day ? (sunset_hours - sunrise_hours) / 12 : (sunrise_hours - sunset_hours + 24) / 12;
  int n = 1;
  bool wrapped = false;
  // Counts the hours from sunrise or sunset until one ends at or after the LMT; a night that
  // passes midnight is followed on the next day's clock. Twelve hours are the most a day or a
  // night has; the bound only guards against times that are not numbers.
  for (; n < 48; ++n) {
    hour_end += hour_length;
    if (!wrapped && lmt_hours < 3 && hour_end >= 24) {
      hour_end -= 24;
      wrapped = true;
    }
    if (hour_end >= lmt_hours && lmt_hours >= sunrise_hours) break;
    if (hour_end >= lmt_hours && lmt_hours < sunrise_hours && hour_end < 12) break;
    if (hour_end >= 24 && !wrapped) {
      hour_end -= 24;
      wrapped = true;
    }
  }
  return n + night_offset;
}

int hour_ruler_index(int planetary_day, int planetary_hour_number) {
  int k = planetary_day * 24 + planetary_hour_number;
  while (k > 7) k -= 7;
  return k;
}

std::string_view planetary_day_text(int planetary_day) {
  static constexpr std::array<std::string_view, 7> kDays{
      "Mercury day", "Jupiter day", "Venus day  ", "Saturn day ",
      "Sun day    ", "Moon day   ", "Mars day   "};
  return kDays[static_cast<size_t>((planetary_day % 7 + 7) % 7)];
}

std::string_view planetary_hour_text(int hour_ruler_index) {
  static constexpr std::array<std::string_view, 8> kHours{
      "",             "Mercury hour", "Moon hour   ", "Saturn hour ",
      "Jupiter hour", "Mars hour   ", "Sun hour    ", "Venus hour  "};
  if (hour_ruler_index < 1 || hour_ruler_index > 7) return {};
  return kHours[static_cast<size_t>(hour_ruler_index)];
}

// The cut is by the minute; a hair of 1e-9 keeps a time that the tables give exactly (6.21, held
// as 6.2099999... after its round trip through decimal hours) from losing a whole minute.
double cut_to_minutes(double hm) { return INT(hm * 100 + 1e-9) / 100; }

PlanetaryTimes planetary_times(const ChartState& chart, const LocalMeanTime& lmt) {
  PlanetaryTimes t{};
  t.sun = sun_times(chart);
  t.day = planetary_day(static_cast<int>(chart.weekday_index), lmt.lmt_hours, lmt.clock_hours,
                        t.sun.sunrise_hours);
  t.hour_number = planetary_hour_number(lmt.lmt_hours, t.sun.sunrise_hours, t.sun.sunset_hours);
  t.hour_ruler = hour_ruler_index(t.day, t.hour_number);
  return t;
}

void write_planetary_day_and_hour(Report& report, const LocalMeanTime& lmt) {
  OutputChannel& out = report.out;
  const PlanetaryTimes times = planetary_times(report.chart, lmt);
  const SunTimes& sun = times.sun;
  out.write_line(planetary_day_text(times.day));
  out.write("SUNRISE =    ");
  out.write_picture("##.##", cut_to_minutes(decimal_to_hm(sun.sunrise_hours)));
  out.write(" LMT");
  out.tab(27);
  out.write("SUNSET =  ");
  out.write_picture("##.##", cut_to_minutes(decimal_to_hm(sun.sunset_hours)));
  out.write(" LMT");
  out.tab(53);
  out.write_line(planetary_hour_text(times.hour_ruler));
}

}  // namespace zenqaro
