#include "ephemeris/calendar.h"

#include <gtest/gtest.h>

#include "control/basic_math.h"
#include "support/case_names.h"

namespace zenqaro {
namespace {

struct DateCase {
  double day, month, year;
  double day_number;
  double weekday;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const DateCase& c) {
  using namespace zenqaro::testing;
  return "Day" + readable(c.day) + "_Month" + readable(c.month) + "_Year" + readable(c.year);
}
void PrintTo(const DateCase& c, std::ostream* os) { *os << label(c); }

class EphemerisCalendarDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(EphemerisCalendarDates, DayNumberAndWeekday) {
  const DateCase& c = GetParam();
  const double n = julian_day_number(c.year, c.month, c.day);
  EXPECT_EQ(n, c.day_number);
  EXPECT_EQ(weekday_of(n), c.weekday);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EphemerisCalendarDates,
    ::testing::Values(DateCase{2, 9, 1990, 2448137, 4},      // SUNDAY
                      DateCase{1, 1, 2000, 2451545, 3},      // SATURDAY
                      DateCase{1, 1, 1890, 2411369, 0},      // WEDNESDAY
                      DateCase{16, 10, 1582, 2299162, 3},    // SATURDAY
                      DateCase{15, 10, 1582, 2299161, 2},    // first Gregorian day, FRIDAY
                      DateCase{4, 10, 1582, 2299160, 1},     // last Julian day, THURSDAY
                      DateCase{29, 2, 2000, 2451604, 6},     // leap day, TUESDAY
                      DateCase{31, 12, 1899, 2415020, 4}),
    [](const auto& info) { return label(info.param); });  // SUNDAY

// The civil date of a day number undoes julian_day_number on both sides of the calendar
// reform, across leap days and in years before the common era.
TEST(EphemerisCalendar, CivilDateOfADayNumberIsTheDateItCameFrom) {
  const int dates[][3] = {{1990, 9, 2},   {2000, 2, 29}, {1900, 2, 28}, {1900, 3, 1},
                          {1582, 10, 16}, {1582, 10, 15}, {1582, 10, 4}, {1200, 2, 29}, {-999, 1, 1},
                          {9999, 12, 31}, {2024, 12, 31}};
  for (const auto& d : dates) {
    const CalendarDate back = civil_date_of(julian_day_number(d[0], d[1], d[2]));
    EXPECT_EQ(back.year, d[0]);
    EXPECT_EQ(back.month, d[1]);
    EXPECT_EQ(back.day, d[2]) << d[0] << "-" << d[1];
  }
  // The day number between the last Julian day and the first Gregorian one: 15 October.
  EXPECT_EQ(civil_date_of(2299161).day, 15);
}

TEST(EphemerisCalendar, ChartOfFirstJanuary2000AtNoon) {
  ChartState chart;
  reset(chart);
  chart.chart_day = 1;
  chart.chart_month = 1;
  chart.chart_year = 2000;
  chart.gmt_day_fraction = 0.5;
  chart.longitude_degrees = 0;
  chart.latitude_side = "NORTH";
  compute_calendar(chart);
  EXPECT_EQ(chart.day_number, 2451545);
  EXPECT_EQ(chart.weekday_index, 3);
  EXPECT_NEAR(chart.centuries_1900, 1.0, 1e-15);
  EXPECT_NEAR(rad_to_deg(chart.ramc), 280.4603, 0.00005);
  EXPECT_EQ(chart.sidereal_time_text, "18H  41M  50S ");
  EXPECT_EQ(chart.sidereal_time_text.size(), 14u);

  // The same moment in the south: the text is 12 hours on, the RAMC unchanged.
  const double ramc = chart.ramc;
  chart.latitude_side = "SOUTH";
  compute_calendar(chart);
  EXPECT_EQ(chart.ramc, ramc);
  EXPECT_EQ(chart.sidereal_time_text, "06H  41M  50S ");
}

TEST(EphemerisCalendar, WestLongitudeTurnsTheRamcBack) {
  const double G = greenwich_sidereal_time(1.0, 0.5);
  EXPECT_NEAR(rad_to_deg(ramc_of(G, 74.5)), 280.4603 - 74.5, 0.00005);
  // East of Greenwich past the end of the circle: reduced into 0..360.
  EXPECT_NEAR(rad_to_deg(ramc_of(G, -100)), 20.4603, 0.00005);
}

TEST(EphemerisCalendar, FractionOutsideTheDayMovesOnlyTheMoment) {
  // A Greenwich time on the next day (fraction 1.25) is the same moment as 0.25 of the next
  // civil date; the day number and weekday stay those of the entered date.
  ChartState late;
  reset(late);
  late.chart_day = 1;
  late.chart_month = 1;
  late.chart_year = 2000;
  late.gmt_day_fraction = 1.25;
  compute_calendar(late);
  ChartState next;
  reset(next);
  next.chart_day = 2;
  next.chart_month = 1;
  next.chart_year = 2000;
  next.gmt_day_fraction = 0.25;
  compute_calendar(next);
  EXPECT_EQ(late.day_number, 2451545);
  EXPECT_EQ(late.weekday_index, 3);
  EXPECT_NEAR(late.centuries_1900, next.centuries_1900, 1e-15);
  EXPECT_NEAR(late.ramc, next.ramc, 1e-9);

  ChartState early = late;
  early.gmt_day_fraction = -0.25;  // Greenwich still on the previous day
  compute_calendar(early);
  EXPECT_NEAR(early.centuries_1900, (2451545 - 2415020 - 0.75) / 36525.0, 1e-15);
}

TEST(EphemerisCalendar, SiderealTextPadsEveryFieldToTwoDigits) {
  EXPECT_EQ(sidereal_time_text_of(0, false), "00H  00M  00S ");
  // 15.31 degrees: 1 hour, 1 minute, 14.4 seconds.
  EXPECT_EQ(sidereal_time_text_of(deg_to_rad(15.31), false), "01H  01M  14S ");
  EXPECT_EQ(sidereal_time_text_of(deg_to_rad(359.99), false), "23H  59M  57S ");
}

}  // namespace
}  // namespace zenqaro
