// A named place in the dialog: its longitude, latitude and zone as replies, the zone at the
// chart's local date and time checked against the C library's reading of tzdata, and the
// dialog's steps that the place fills, as the presets fill them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "entry/entry_checks.h"
#include "entry/entry_place.h"
#include "entry_fixture.h"
#include "platform/machine/number_text.h"
#include "support/system_zone_clock.h"

namespace zenqaro::entry_testing {
namespace {

ChartPlace place_named(const std::string& query) {
  const std::vector<GazetteerPlace> found = find_places(query);
  if (found.size() != 1) throw std::runtime_error(query + " names " + std::to_string(found.size()) + " places");
  return ChartPlace{found.front(), ZoneRules::read(found.front().zone)};
}

TEST(PlaceReplies, CoordinatesInWholeMinutesWestAndNorthPositive) {
  const std::pair<double, const char*> longitudes[] = {
      {-74.00597, "74.00"},   {14.67, "-14.40"},   {-122.12, "122.07"}, {-5.5, "05.30"},
      {151.20732, "-151.12"}, {-0.12574, "00.08"}, {0.001, "00.00"},    {-179.999, "180.00"},
      {-74.025, "74.02"},     {-74.075, "74.04"},  // half a minute: to the even neighbour
  };
  for (const auto& [east, reply] : longitudes) EXPECT_EQ(longitude_reply(east), reply) << east;
  const std::pair<double, const char*> latitudes[] = {
      {40.71427, "40.43"}, {-33.86785, "-33.52"}, {0.004, "00.00"}, {-3.7, "-03.42"}, {64.1355, "64.08"}};
  for (const auto& [north, reply] : latitudes) EXPECT_EQ(latitude_reply(north), reply) << north;
  // Each is a reply its step takes as typed, but for 180 degrees, which no step takes.
  for (const auto& [east, reply] : longitudes)
    EXPECT_EQ(check_longitude(reply, true).has_value(), std::string(reply) != "180.00") << reply;
  for (const auto& [north, reply] : latitudes) EXPECT_TRUE(check_latitude(reply, true)) << reply;
}

TEST(PlaceReplies, ZoneInHoursWithTheDecimalsThatKeepItsSeconds) {
  const std::pair<int32_t, const char*> zones[] = {
      {-4 * 3600, "4"},  {-5 * 3600, "5"},  {19800, "-5.5"},    {20700, "-5.75"},
      {7200, "-2"},      {0, "0"},          {-17762, "4.933889"},  // New York's local mean time
      {1172, "-0.325556"},  // Amsterdam's of 1937, 19 min 32 s east
  };
  for (const auto& [seconds, reply] : zones) {
    EXPECT_EQ(zone_reply(seconds), reply) << seconds;
    EXPECT_NEAR(read_number(reply) * -3600, seconds, 0.002) << reply;
  }
}

// The zone of the place at the chart's local date and time, as the C library reads tzdata for
// the same moment: its offset there, and its clocks showing the date and time typed.
TEST(PlaceZone, ZoneOfTheDateAndTimeTypedAgreesWithTheCLibrary) {
  struct Case {
    const char* place;
    const char* date;
    double time;
    char meridiem;
    const char* zone;
    const char* clocks;
  };
  const Case cases[] = {
      {"New York", "02 SEP 1990", 2.45, 'P', "4", "1990-09-02 14:45:00"},  // daylight saving
      {"New York", "02 JAN 1990", 2.45, 'P', "5", "1990-01-02 14:45:00"},
      {"New York", "02 SEP 1850", 2.45, 'P', "4.933889", "1850-09-02 14:45:00"},  // mean time
      {"London, GB", "15 JUN 1941", 12.00, 'P', "-2", "1941-06-15 12:00:00"},  // double summer time
      {"Kolkata", "02 SEP 1990", 2.45, 'P', "-5.5", "1990-09-02 14:45:00"},
      {"Sydney, AU", "15 JAN 1995", 12.30, 'A', "-11", "1995-01-15 00:30:00"},  // southern summer
      {"Sao Paulo", "15 JAN 1995", 2.45, 'P', "2", "1995-01-15 14:45:00"},
      {"Sydney, AU", "15 JUN 2100", 2.45, 'P', "-10", "2100-06-15 14:45:00"},  // past the file
      {"New York", "28 FEB 1991", 9.15, 'A', "5", "1991-02-28 09:15:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.date);
    const ChartPlace place = place_named(c.place);
    ChartState chart;
    reset(chart);
    const auto date = check_date(c.date, chart.month_length);
    ASSERT_TRUE(date);
    store_date(chart, c.date, *date);
    chart.local_time = c.time;
    const auto z = place_zone(place, chart, c.meridiem);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->zone, read_number(c.zone));
    EXPECT_EQ(z->note, "");
    const int64_t moment = local_clock_seconds(chart, c.meridiem) + std::llround(z->zone * 3600);
    const auto reading = testing::read_with_date(place.place.zone, {moment}).front();
    EXPECT_EQ(reading.offset, std::llround(z->zone * -3600));
    EXPECT_EQ(reading.local, c.clocks);
  }
}

TEST(PlaceZone, TimesTheClocksSkippedOrShowedTwiceCarryTheirNote) {
  const ChartPlace new_york = place_named("New York");
  ChartState chart;
  reset(chart);
  const auto take = [&](const char* date_text, double time) {
    store_date(chart, date_text, *check_date(date_text, chart.month_length));
    chart.local_time = time;
    return place_zone(new_york, chart, 'A');
  };
  const auto repeated = take("28 OCT 1990", 1.30);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->zone, 4);
  EXPECT_EQ(repeated->note, "The time came twice (clocks went back); the zone before, 4, is used.");
  const auto skipped = take("01 APR 1990", 2.30);
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->zone, 5);
  EXPECT_EQ(skipped->note, "The time never came (clocks went forward); the zone before, 5, is used.");
  EXPECT_LE(clock_change_note(ClockChange::kSkipped, -4.933889).size(), 80u);

  // New Zealand's summer time, 13 hours east, lies outside the zone step's range.
  ChartState summer;
  reset(summer);
  store_date(summer, "15 JAN 1995", *check_date("15 JAN 1995", summer.month_length));
  summer.local_time = 2.45;
  EXPECT_FALSE(place_zone(place_named("Auckland"), summer, 'P'));
}

// The dialog with a place: the zone, longitude and latitude steps take no reply, as presets
// take none, and give the chart fields of the same replies typed.
TEST(PlaceDialog, FillsTheStepsAsTheirTypedRepliesWould) {
  const ChartPlace new_york = place_named("New York");
  EntryRun typed(script({{kZone, "4\n"}, {kLongitude, "74.00\n"}, {kLatitude, "40.43\n"}}));
  // Presets of options 24 to 26 give way to the place.
  EntryRun placed(script({{kZone, ""}, {kLongitude, ""}, {kLatitude, ""}}),
                  {{24, 8}, {25, 122.07}, {26, 12.3}}, &new_york);
  ASSERT_TRUE(typed.used_exactly_its_keys());
  ASSERT_TRUE(placed.used_exactly_its_keys());
  const ChartState& a = typed.chart;
  const ChartState& b = placed.chart;
  EXPECT_EQ(b.time_zone, a.time_zone);
  EXPECT_EQ(b.gmt_time, a.gmt_time);
  EXPECT_EQ(b.gmt_meridiem, a.gmt_meridiem);
  EXPECT_EQ(b.gmt_day_fraction, a.gmt_day_fraction);
  EXPECT_EQ(b.longitude_ddmm, a.longitude_ddmm);
  EXPECT_EQ(b.longitude_degrees, a.longitude_degrees);
  EXPECT_EQ(b.longitude_side, a.longitude_side);
  EXPECT_EQ(b.latitude_entry, a.latitude_entry);
  EXPECT_EQ(b.latitude_degrees, a.latitude_degrees);
  EXPECT_EQ(b.latitude_side, a.latitude_side);
  EXPECT_EQ(b.clock_change_note, "");
  // Shown where a preset is shown: the sign's column before the reply's.
  EXPECT_EQ(placed.row(6, 28), " 4");
  EXPECT_EQ(placed.row(7, 28), " 74.00");
  EXPECT_EQ(placed.row(8, 28), " 40.43");
}

TEST(PlaceDialog, ChangingTheDateTakesThePlacesZoneAgainAndChangingTheTimeAsksForIt) {
  const ChartPlace new_york = place_named("New York");
  const std::string first_pass = script({{kZone, ""}, {kLongitude, ""}, {kLatitude, ""}}, "");
  // 2: a winter date; the zone follows it to 5.
  EntryRun winter(first_pass + "2" + "02 JAN 1990\n" + "\n", {}, &new_york);
  ASSERT_TRUE(winter.used_exactly_its_keys());
  EXPECT_EQ(winter.chart.time_zone, 5);
  EXPECT_EQ(winter.row(6, 28), " 5");
  // 3: time, A.M. or P.M. and zone typed again; the date changed after that keeps the zone typed.
  EntryRun retimed(first_pass + "3" + "1:30\na\n6\n" + "2" + "02 JAN 1990\n" + "\n", {}, &new_york);
  ASSERT_TRUE(retimed.used_exactly_its_keys());
  EXPECT_EQ(retimed.chart.time_zone, 6);
}

TEST(PlaceDialog, TheClockNoteLastsUntilTheZoneIsTyped) {
  const ChartPlace new_york = place_named("New York");
  const std::map<Step, std::string> at_repeated_time = {
      {kDate, "28 OCT 1990\n"}, {kTime, "1:30\n"}, {kMeridiem, "a\n"},
      {kZone, ""},              {kLongitude, ""},  {kLatitude, ""}};
  EntryRun noted(script(at_repeated_time), {}, &new_york);
  ASSERT_TRUE(noted.used_exactly_its_keys());
  EXPECT_EQ(noted.chart.time_zone, 4);
  EXPECT_NE(noted.chart.clock_change_note, "");
  EntryRun retyped(script(at_repeated_time, "3" "1:30\na\n5\n" "\n"), {}, &new_york);
  ASSERT_TRUE(retyped.used_exactly_its_keys());
  EXPECT_EQ(retyped.chart.time_zone, 5);
  EXPECT_EQ(retyped.chart.clock_change_note, "");
}

TEST(PlaceDialog, AZoneOutsideTheStepsRangeIsAsked) {
  const ChartPlace auckland = place_named("Auckland");
  EntryRun run(script({{kDate, "15 JAN 1995\n"}, {kZone, "-12\n"}, {kLongitude, ""}, {kLatitude, ""}}),
               {}, &auckland);
  ASSERT_TRUE(run.used_exactly_its_keys());
  EXPECT_EQ(run.chart.time_zone, -12);
  EXPECT_EQ(run.chart.longitude_side, "EAST");
  EXPECT_EQ(run.chart.latitude_side, "SOUTH");
}

}  // namespace
}  // namespace zenqaro::entry_testing
