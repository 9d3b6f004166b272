// The planetary day and hour: the built-in tables, their interpolation in latitude and date,
// the southern half-year shift, and the day and hour rulers.
#include <gtest/gtest.h>

#include <numeric>

#include "control/basic_math.h"
#include "report/planetary_hour.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

double hours(double hm) { return hm_to_decimal(hm); }

TEST(Section1PlanetaryHour, BuiltInTables) {
  ChartState chart;
  reset(chart);
  EXPECT_EQ(chart.day_breaks[1], 1);
  EXPECT_EQ(chart.day_breaks[3], 14);
  EXPECT_EQ(chart.day_breaks[42], 365);
  for (int c = 1; c < 42; ++c) EXPECT_LT(chart.day_breaks[c], chart.day_breaks[c + 1]) << c;
  // Corners of both tables: 10 degrees on day 1 and 55 degrees on day 365.
  EXPECT_EQ(chart.sunrise_table[1], 6.21);
  EXPECT_EQ(chart.sunrise_table[294], 8.33);
  EXPECT_EQ(chart.sunset_table[1], 17.47);
  EXPECT_EQ(chart.sunset_table[294], 15.33);
  // Row 3 (40 degrees), column 22 (day 182): the summer solstice at 40 degrees.
  EXPECT_EQ(chart.sunrise_table[42 * 3 + 22], 4.40);
  EXPECT_EQ(chart.sunset_table[42 * 3 + 22], 19.28);
  EXPECT_EQ(std::accumulate(chart.month_length.begin() + 1, chart.month_length.end(), 0), 365);
  EXPECT_EQ(chart.month_length[2], 28);
}

TEST(Section1PlanetaryHour, SouthernChartsReadTheTablesHalfAYearOn) {
  EXPECT_EQ(table_day(10, "SOUTH"), 193);
  EXPECT_EQ(table_day(300, "SOUTH"), 118);
  EXPECT_EQ(table_day(182, "SOUTH"), 365);
  EXPECT_EQ(table_day(183, "SOUTH"), 1);
  EXPECT_EQ(table_day(300, "NORTH"), 300);
}

struct SunCase {
  const char* what;
  double latitude;
  const char* side;
  double day;
  double sunrise;  // decimal hours
  double sunset;
};

TEST(Section1PlanetaryHour, SunriseAndSunsetInterpolation) {
  // T(r, c): table value of latitude row r and column c in decimal hours.
  ChartState tables;
  reset(tables);
  const auto rise = [&](int r, int c) { return hours(tables.sunrise_table[42 * r + c]); };
  const auto set = [&](int r, int c) { return hours(tables.sunset_table[42 * r + c]); };
  const SunCase cases[] = {
      {"10 degrees, day 1: the table's first value", 10, "NORTH", 1, rise(0, 1), set(0, 1)},
      {"55 degrees is the 55 degree row", 55, "NORTH", 1, rise(6, 1), set(6, 1)},
      {"50 degrees is the 50 degree row", 50, "NORTH", 2, rise(5, 2), set(5, 2)},
      {"day 2 is column 2 with no date correction", 40, "NORTH", 2, rise(3, 2), set(3, 2)},
      {"day 13 lies 11/12 of the way from column 2 to 3", 40, "NORTH", 13,
       rise(3, 2) + 11.0 / 12 * (rise(3, 3) - rise(3, 2)),
       set(3, 2) + 11.0 / 12 * (set(3, 3) - set(3, 2))},
      {"day 365 is column 42 with no date correction", 30, "NORTH", 365, rise(2, 42), set(2, 42)},
      {"43 degrees lies half way from 40 to 46", 43, "NORTH", 1,
       rise(3, 1) + 0.5 * (rise(4, 1) - rise(3, 1)), set(3, 1) + 0.5 * (set(4, 1) - set(3, 1))},
      {"a southern chart on day 10 reads day 193 (column 23 and on)", -30, "SOUTH", 10,
       rise(2, 23) + 3.0 / 12 * (rise(2, 24) - rise(2, 23)),
       set(2, 23) + 3.0 / 12 * (set(2, 24) - set(2, 23))},
      {"a southern chart on day 300 reads day 118 (column 15)", -20, "SOUTH", 300, rise(1, 15),
       set(1, 15)},
  };
  for (const SunCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartState chart;
    reset(chart);
    chart.latitude_degrees = c.latitude;
    chart.latitude_side = c.side;
    chart.day_of_year = c.day;
    const SunTimes sun = sun_times(chart);
    EXPECT_NEAR(sun.sunrise_hours, c.sunrise, 1e-9);
    EXPECT_NEAR(sun.sunset_hours, c.sunset, 1e-9);
    EXPECT_EQ(chart.day_of_year, c.day) << "the chart's own day of the year is never changed";
  }
}

struct HourCase {
  const char* what;
  int weekday;
  double lmt, clock, sunrise, sunset;
  int day, hour;
  const char* day_text;
  const char* hour_text;
};

TEST(Section1PlanetaryHour, DayAndHourRulers) {
  const HourCase cases[] = {
      {"Wednesday 05.00 before a 6.00 sunrise belongs to Tuesday's night", 0, 5, 5, 6, 18, 6, 23,
       "Mars day   ", "Sun hour    "},
      {"20 minutes after a Sunday sunrise", 4, 6.5 + 1.0 / 3, 6.5 + 1.0 / 3, 6.5, 18.5, 4, 1,
       "Sun day    ", "Sun hour    "},
      {"LMT 0.20 with one-hour night hours is the 7th of the night", 2, 1.0 / 3, 1.0 / 3, 6, 18,
       1, 19, "Jupiter day", "Mercury hour"},
      {"the LMT of the previous evening steps the day back", 3, 23.5, 0.5, 6, 18, 2, 18,
       "Venus day  ", "Saturn hour "},
      {"the last hour of the day", 5, 17.5, 17.5, 6, 18, 5, 12, "Moon day   ",
       "Sun hour    "},
      {"an hour that ends exactly at the LMT holds it", 5, 7, 7, 6, 18, 5, 1, "Moon day   ",
       "Moon hour   "},
      {"sunset begins the first hour of the night", 1, 18, 18, 6, 18, 1, 13, "Jupiter day",
       "Moon hour   "},
      {"the last hour before sunrise is the previous day's 24th", 1, 5.9, 5.9, 6, 18, 0, 24,
       "Mercury day", "Saturn hour "},
  };
  for (const HourCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int day = planetary_day(c.weekday, c.lmt, c.clock, c.sunrise);
    const int hour = planetary_hour_number(c.lmt, c.sunrise, c.sunset);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(planetary_day_text(day), c.day_text);
    EXPECT_EQ(planetary_hour_text(hour_ruler_index(day, hour)), c.hour_text);
  }
}

// The first hour after sunrise of each day belongs to the day's ruler.
TEST(Section1PlanetaryHour, FirstHourOfEachDayIsTheDayRuler) {
  for (int day = 0; day < 7; ++day) {
    std::string ruler(planetary_day_text(day));
    ruler = ruler.substr(0, ruler.find(' '));
    EXPECT_EQ(std::string(planetary_hour_text(hour_ruler_index(day, 1))).substr(0, ruler.size()),
              ruler);
  }
}

TEST(Section1PlanetaryHour, PrintedTimesAreCutNotRounded) {
  EXPECT_DOUBLE_EQ(cut_to_minutes(6.2999), 6.29);
  EXPECT_DOUBLE_EQ(cut_to_minutes(17.5), 17.5);
  // Every table time comes back as itself after the round trip through decimal hours.
  ChartState chart;
  reset(chart);
  for (int k = 1; k <= 294; ++k) {
    for (double t : {chart.sunrise_table[k],
                     chart.sunset_table[k]}) {
      EXPECT_DOUBLE_EQ(cut_to_minutes(decimal_to_hm(hm_to_decimal(t))), t) << k;
    }
  }
}

// A southern chart printed twice gives the same lines both times.
TEST(Section1PlanetaryHour, SameSouthernChartTwice) {
  Section1Run run("D");
  ChartState& c = run.chart;
  c.latitude_degrees = -33.8667;
  c.latitude_side = "SOUTH";
  c.day_of_year = 10;
  c.weekday_index = 4;
  const LocalMeanTime lmt{10.25, 10.15, 10.25};
  Report report = run.report();
  write_planetary_day_and_hour(report, lmt);
  const std::string first = run.bytes;
  write_planetary_day_and_hour(report, lmt);
  EXPECT_EQ(run.bytes, first + first);
  const auto lines = paper_lines(first);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Sun day    ");
  // Day 193 at 33.87 degrees, worked by hand from columns 23 and 24 of the 30 and 40 degree
  // rows: sunrise 5.0283 h (5.01), sunset 19.1509 h (19.09), hours of 1.1769 h, so 10.25 LMT
  // is in the 5th hour of Sunday: Saturn's.
  EXPECT_EQ(lines[1], "SUNRISE =     5.01 LMT    SUNSET =  19.09 LMT       Saturn hour ");
}

}  // namespace
}  // namespace zenqaro::testing::section_1
