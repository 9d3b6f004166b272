// The dialog's replies and the chart fields they give, through scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/entry_checks.h"
#include "entry/greenwich.h"
#include "entry_fixture.h"

namespace zenqaro::entry_testing {
namespace {

// Degrees and hours made from minutes, such as 20.0 / 60, have no exact binary form, so those
// fields are compared within this margin. It is far below one minute, which is 0.01 in HH.MM and
// about 0.017 in decimal hours or degrees.
constexpr double kTolerance = 1e-9;

// A refused reply is followed by the step's standard reply, which the step must ask for.
std::string replies(const std::string& reply, bool accepted, Step step) {
  // The newline is added to the reply only; the standard reply goes in as the table holds it. If a
  // step took a reply marked as refused, the standard reply would be left over for the steps after
  // it, and the run's key check would show that.
  return reply + "\n" + (accepted ? "" : kStandardReplies[step]);
}

// One date reply and the chart fields expected from it. Refused cases leave the numbers at 0, and
// these zeros are not compared: the test then expects the fields of the standard date.
struct DateCase {
  std::string reply;
  bool accepted;
  double day = 0, month = 0, year = 0, day_of_year = 0;
};

TEST(EntryDates, FormsAcceptedAndRefused) {
  // This must stay the same date as the standard reply of the date step, because it is what the
  // chart holds after a refusal. Day 245 is the 243 days of January to August plus 2.
  const DateCase standard{"02 SEP 1990", true, 2, 9, 1990, 245};
  // The day of the year counts February as 28 days even in a leap year, so 29 FEB 1992 (31 + 29)
  // and 01 MAR 1992 (31 + 28 + 1) both give 60. 15 December is 334 + 15 = 349.
  const std::vector<DateCase> cases = {
      standard,
      {"02 sep 1990", true, 2, 9, 1990, 245},  // letter case kept in the text
      {"31 FEB 1991", false},                  // a day its month does not have
      {"29 FEB 1992", true, 29, 2, 1992, 60},
      {"01 MAR 1992", true, 1, 3, 1992, 60},   // no leap day in the day of the year
      {"15 dec 0033", true, 15, 12, 33, 349},
      {"\"01 JAN 2000\"", true, 1, 1, 2000, 1},  // quotes around a reply are not part of it
      {"2 SEP 1990", false},
      {"02-SEP-1990", false},
      {"00 JAN 1990", false},
      {"32 JAN 1990", false},
      {"02 SPE 1990", false},
      {"02 SEP 19900", false},
      {"02  SEP 199", false},
      // The year is a whole number of its four characters: blanks before it, or a minus.
      {"01 JAN -999", true, 1, 1, -999, 1},
      {"01 JAN   33", true, 1, 1, 33, 1},
      {"01 JAN -9e9", false},
      {"21 NOV 1e8 ", false},
      {"31 DEC 99E9", false},
      {"31 DEC 99D9", false},
      {"31 DEC 19.5", false},
      {"31 DEC 199 ", false},
      {"31 DEC +199", false},
      {"31 DEC    -", false},
      {"31 DEC     ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kDate, replies(c.reply, c.accepted, kDate)}}));
    // An ASSERT ends the whole test at the first failure, so later cases are not run. It comes
    // before the field checks because a run that went out of step with its keys would make them
    // meaningless.
    ASSERT_TRUE(run.used_exactly_its_keys());
    const DateCase& want = c.accepted ? c : standard;
    std::string text = want.reply;
    // Cuts the quotes off the expected text: the 11 characters from index 1 are the date itself.
    // front() needs a reply that is not empty, so an empty reply must not be added to this table
    // without changing this line.
    if (text.front() == '"') text = text.substr(1, 11);
    EXPECT_EQ(run.chart.date_text, text);
    // Day, month, year and day of the year are whole numbers, which a double holds exactly, so
    // they are compared without a tolerance.
    EXPECT_EQ(run.chart.chart_day, want.day);
    EXPECT_EQ(run.chart.chart_month, want.month);
    EXPECT_EQ(run.chart.chart_year, want.year);
    EXPECT_EQ(run.chart.day_of_year, want.day_of_year);
    EXPECT_EQ(run.screen.bell_count(), 0);  // a refusal is silent
  }
}

// The days a month has in the calendar of its date: the Julian calendar's leap year every
// fourth year up to 4 October 1582, the Gregorian rule from 15 October 1582 on, and none of the
// ten days the reform left out.
TEST(EntryDates, OnlyDaysThatWereOnTheCalendarOfTheirDate) {
  ChartState chart;
  // check_date is given the chart's month lengths, so the chart is reset before the first call. No
  // dialog is run in this test.
  reset(chart);
  struct Case {
    const char* reply;
    bool accepted;
  };
  // The centuries show which rule is in force: 1500 and 1900 both divide by 4 but not by 400, and
  // 29 February is accepted in 1500 and refused in 1900. 1600 and 2000 divide by 400 and keep the
  // day. The years 0, -100 and -500 follow the rule of four as well.
  const Case cases[] = {
      {"31 JAN 1990", true},  {"31 FEB 1990", false}, {"30 FEB 2000", false},
      {"31 APR 1990", false}, {"30 APR 1990", true},  {"31 JUN 1990", false},
      {"31 SEP 1990", false}, {"31 NOV 1990", false}, {"31 DEC 1990", true},
      {"29 FEB 1991", false}, {"29 FEB 1992", true},  {"29 FEB 1900", false},
      {"29 FEB 2000", true},  {"29 FEB 2100", false}, {"29 FEB 1600", true},
      {"29 FEB 1700", false},
      // The Julian calendar before the reform: every fourth year, the centuries too.
      {"29 FEB 1500", true},  {"29 FEB 1100", true},  {"29 FEB 1582", false},
      {"29 FEB 0000", true},  {"29 FEB -500", true},  {"29 FEB   -1", false},
      {"29 FEB -100", true},
      // The reform: Thursday 4 October 1582 was followed by Friday 15 October.
      {"04 OCT 1582", true},  {"05 OCT 1582", false}, {"10 OCT 1582", false},
      {"14 OCT 1582", false}, {"15 OCT 1582", true},  {"10 OCT 1581", true},
      {"10 OCT 1583", true},  {"10 NOV 1582", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_date(c.reply, chart.month_length).has_value(), c.accepted) << c.reply;
  }
  // 31 is the number of the month's last day, not a count of its days: October 1582 had only 21.
  // The length alone would therefore let 5 to 14 October through, and check_date has to refuse
  // them separately.
  EXPECT_EQ(days_in_month(1582, 10), 31);
  // A month outside 1 to 12 has length 0, so no day from 1 on fits into it.
  EXPECT_EQ(days_in_month(2024, 13), 0);
}

// Minutes from 0 to 59 in the time, the longitude and the latitude: 60 or more are refused,
// as are minutes the chart would round up to 60.
TEST(EntryMinutes, SixtyMinutesOrMoreAreRefusedInEveryField) {
  struct Case {
    double value;
    bool below_sixty;
  };
  // The two decimals are minutes, and the sign does not matter. The limit lies at the rounding:
  // 2.5949 is 59.49 minutes, which round to 59, while 2.595 is 59.5 minutes, which round to 60 and
  // are refused.
  const Case cases[] = {{2.59, true},  {2.60, false},   {12.99, false}, {2.75, false},
                        {0.00, true},  {74.60, false},  {-14.60, false}, {-14.59, true},
                        {89.59, true}, {2.5949, true},  {2.595, false},  {179.599, false}};
  for (const Case& c : cases) EXPECT_EQ(minutes_below_sixty(c.value), c.below_sixty) << c.value;

  EXPECT_TRUE(check_time("12.59"));
  EXPECT_FALSE(check_time("12.99"));
  // The colon separates hours and minutes just as the point does, so the minute limit has to hold
  // for both forms.
  EXPECT_FALSE(check_time("2:60"));
  EXPECT_TRUE(check_longitude("74.59", true));
  EXPECT_FALSE(check_longitude("74.60", true));
  EXPECT_FALSE(check_longitude("-114.75", true));
  // The second argument is true for a typed reply and false for a preset. A preset may come with a
  // leading blank and a single decimal, which counts tens of minutes: .6 is 60 minutes. Typed, one
  // decimal is refused for its form alone.
  EXPECT_FALSE(check_longitude(" 74.6", false)) << "a preset of 74 degrees 60 minutes";
  EXPECT_TRUE(check_longitude(" 122.5", false)) << "a preset of 122 degrees 50 minutes";
  EXPECT_TRUE(check_latitude("40.59", true));
  EXPECT_FALSE(check_latitude("40.60", true));
  EXPECT_FALSE(check_latitude("-26.99", true));
  EXPECT_FALSE(check_latitude(" 40.6", false)) << "a preset of 40 degrees 60 minutes";
}

// Hour 12 counts as 0 in decimal hours, so 12.17 becomes 17/60 and 12:59 becomes 59/60. The lower
// bound refuses 0.30: half past midnight or noon has to be typed as 12.30.
TEST(EntryTimes, AcceptedFromOneToBelowThirteenWithFewerThanSixtyMinutes) {
  struct Case {
    std::string reply;
    bool accepted;
    double local_time = 0;
    double decimal_hours = 0;  // what the Greenwich conversion works with
  };
  const std::vector<Case> cases = {
      {"2:45", true, 2.45, 2.75},
      {"12.17", true, 12.17, 17.0 / 60},
      {"2.75", false},  // 75 minutes
      {"12.99", false},
      {"2.60", false},
      {"2.59", true, 2.59, 2 + 59.0 / 60},
      {"1.00", true, 1, 1},
      {"12:59", true, 12.59, 59.0 / 60},
      {"0.30", false},
      {"13.00", false},
      {"noon", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kTime, replies(c.reply, c.accepted, kTime)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    // 2.45 is the time of the step's standard reply, which the chart holds after a refusal. 2.75
    // on the next lines is the same time in decimal hours.
    EXPECT_NEAR(run.chart.local_time, c.accepted ? c.local_time : 2.45, kTolerance);
    // P.M. in zone 5.
    const double hours = c.accepted ? c.decimal_hours : 2.75;
    // Zone hours are added to the local hours, and P.M. adds half a day. For 12.17 this is (0.2833
    // + 5) / 24 + 0.5, about 0.7201.
    EXPECT_NEAR(run.chart.gmt_day_fraction, (hours + 5) / 24 + 0.5, kTolerance);
  }
}

// RETURN alone takes the moment of now: today's date, and the computer time that the time
// step's help shows with its A.M. or P.M., which the next step then takes without asking.
TEST(EntryNow, AnEmptyDateTakesTodaysDateFromTheClock) {
  // No clock is passed here, so the run uses the fixture's default one, whose date is 17 March
  // 2024.
  EntryRun run(script({{kDate, "\n"}}));
  ASSERT_TRUE(run.used_exactly_its_keys());
  EXPECT_EQ(run.chart.date_text, "17 MAR 2024");
  EXPECT_EQ(run.chart.chart_day, 17);
  EXPECT_EQ(run.chart.chart_month, 3);
  EXPECT_EQ(run.chart.chart_year, 2024);
  // 31 + 28 + 17 = 76: the leap day of 2024 is not counted, as with typed dates.
  EXPECT_EQ(run.chart.day_of_year, 76);
  // Column 29 is where the reply starts, right after the question mark of the prompt. The date
  // taken from the clock has to appear there as if it had been typed.
  EXPECT_EQ(run.row(3, 29), "17 MAR 2024");
  EXPECT_EQ(run.colour(3, 29), 15);
}

TEST(EntryNow, AnEmptyTimeTakesTheComputerTimeShownAndItsLetter) {
  struct Case {
    TimeOfDay clock;
    std::string time_text;
    double local_time;
    std::string letter, meridiem;
  };
  // The expected times use the twelve hour clock: hour 0 is written 12 with A, hour 12 stays 12
  // with P, and 14 becomes 2. Seconds are dropped and not rounded, so 23:59:59 stays 11.59 and
  // does not move into the next day.
  const Case cases[] = {
      {{9, 5, 7}, "9.05", 9.05, "A", "A.M."},
      {{14, 45, 59}, "2.45", 2.45, "P", "P.M."},  // the minute the clock shows
      {{0, 5, 0}, "12.05", 12.05, "A", "A.M."},   // five past midnight
      {{12, 30, 0}, "12.30", 12.30, "P", "P.M."}, // half past noon
      {{23, 59, 59}, "11.59", 11.59, "P", "P.M."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time_text);
    const FixedClock clock(c.clock, ClockDate{2024, 3, 17});
    // The empty string gives the A.M. or P.M. step no keys at all. If the step asked anyway, it
    // would eat the reply meant for the zone, and the key check would fail.
    EntryRun run(script({{kTime, "\n"}, {kMeridiem, ""}}), {}, nullptr, clock);
    ASSERT_TRUE(run.used_exactly_its_keys()) << "the A.M. or P.M. step takes no reply";
    EXPECT_NEAR(run.chart.local_time, c.local_time, kTolerance);
    EXPECT_EQ(run.chart.local_meridiem, c.meridiem);
    EXPECT_EQ(run.row(4, 29), c.time_text);
    EXPECT_EQ(run.row(5, 29), c.letter);
    // Greenwich time from the clock's time in zone 5, as if the time had been typed.
    EntryRun typed(script({{kTime, c.time_text + "\n"}, {kMeridiem, c.letter + "\n"}}));
    // Compared exactly and not within the tolerance: the clock's time and the same time typed must
    // reach the Greenwich conversion as the same value. For 14:45 both give (2.75 + 5) / 24 + 0.5.
    EXPECT_EQ(run.chart.gmt_day_fraction, typed.chart.gmt_day_fraction);
    EXPECT_EQ(run.chart.gmt_meridiem, typed.chart.gmt_meridiem);
  }
}

// Item 3 of the correction menu asks the time, A.M. or P.M. and zone again: RETURN takes the
// clock's time and letter once more; a typed time asks for its letter.
TEST(EntryNow, TheCorrectionMenuTakesTheClockAgainOrAsksTheLetterOfATypedTime) {
  // The second argument of script holds the keys for the correction menu after the first pass.
  // Here 3 picks the item without RETURN, the empty line takes the clock's time, 0 is the zone,
  // and the last empty line leaves the menu.
  EntryRun now_again(script({}, "3" "\n" "0\n" "\n"));
  ASSERT_TRUE(now_again.used_exactly_its_keys());
  EXPECT_NEAR(now_again.chart.local_time, 9.05, kTolerance);
  // The first pass left P.M. from the standard reply, so this shows that the clock's letter
  // replaces an older one.
  EXPECT_EQ(now_again.chart.local_meridiem, "A.M.");
  EXPECT_EQ(now_again.chart.time_zone, 0);

  // The reverse order: the first pass skips the letter because the time came from the clock. That
  // must not carry over to the correction, where the typed 2:45 has to ask for its own letter,
  // here P.
  EntryRun typed_after_now(script({{kTime, "\n"}, {kMeridiem, ""}}, "3" "2:45\n" "P\n" "5\n" "\n"));
  ASSERT_TRUE(typed_after_now.used_exactly_its_keys());
  EXPECT_NEAR(typed_after_now.chart.local_time, 2.45, kTolerance);
  EXPECT_EQ(typed_after_now.chart.local_meridiem, "P.M.");
}

TEST(EntryNow, RepliesOfTheClocksDateAndTime) {
  EXPECT_EQ(date_reply_of(ClockDate{1990, 9, 2}), "02 SEP 1990");
  EXPECT_EQ(date_reply_of(ClockDate{2024, 12, 31}), "31 DEC 2024");
  // The day is padded to two digits and the year to four, which gives the fixed form that
  // check_date accepts. "5 JAN 33" would be refused.
  EXPECT_EQ(date_reply_of(ClockDate{33, 1, 5}), "05 JAN 0033");
  EXPECT_EQ(time_reply_of(TimeOfDay{0, 0, 0}).time, "12.00");
  EXPECT_EQ(time_reply_of(TimeOfDay{0, 0, 0}).meridiem_letter, 'A');
  EXPECT_EQ(time_reply_of(TimeOfDay{11, 59, 59}).time, "11.59");
  EXPECT_EQ(time_reply_of(TimeOfDay{12, 0, 0}).meridiem_letter, 'P');
  // The hour is not padded but the minutes are: without the zero, 1.7 would read as 1 hour 70
  // minutes.
  EXPECT_EQ(time_reply_of(TimeOfDay{13, 7, 0}).time, "1.07");
}

TEST(EntryMeridiem, OneLetterInEitherCase) {
  struct Case {
    std::string reply;
    bool accepted;
    std::string meridiem = {};
  };
  // "AM" is refused although its first letter is valid, so the length of the reply counts too. An
  // empty reply is refused as well, unlike an empty date or time.
  const std::vector<Case> cases = {{"a", true, "A.M."}, {"A", true, "A.M."}, {"P", true, "P.M."},
                                   {"AM", false},       {"x", false},        {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kMeridiem, replies(c.reply, c.accepted, kMeridiem)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    EXPECT_EQ(run.chart.local_meridiem, c.accepted ? c.meridiem : "P.M.");
  }
}

TEST(EntryZones, FromTwelveEastToTwelveWest) {
  struct Case {
    std::string reply;
    bool accepted;
    double zone = 0;
  };
  // West is positive and both ends of the range are accepted. An empty reply is a valid zone 0
  // here, so it is not followed by the standard reply.
  const std::vector<Case> cases = {{"12", true, 12},   {"-12", true, -12}, {"-1.5", true, -1.5},
                                   {"  8  ", true, 8}, {"", true, 0},      {"12.5", false},
                                   {"-13", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kZone, replies(c.reply, c.accepted, kZone)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    EXPECT_EQ(run.chart.time_zone, c.accepted ? c.zone : 5);
  }
}

TEST(EntryLongitudes, WestAndEastFormsAndTheRange) {
  // degrees is signed, with west positive, in decimal degrees. ddmm keeps the typed degrees and
  // minutes without the sign, which side then carries: -14.40 gives -14.6667, EAST and 14.40.
  struct Case {
    std::string reply;
    bool accepted;
    double degrees = 0;
    std::string side = {};
    double ddmm = 0;
  };
  const Case standard{"74.20", true, 74 + 20.0 / 60, "WEST", 74.20};
  // A typed longitude needs two or three digits of degrees, a point and exactly two digits of
  // minutes. In -00.37 the whole degrees are 0, so the sign has to come from the reply as a whole:
  // it gives -37/60 and EAST.
  const std::vector<Case> cases = {
      standard,
      {"122.07", true, 122 + 7.0 / 60, "WEST", 122.07},
      {"-14.40", true, -(14 + 40.0 / 60), "EAST", 14.40},
      {"-00.37", true, -37.0 / 60, "EAST", 0.37},
      {"-113.45", true, -(113 + 45.0 / 60), "EAST", 113.45},
      {"179.59", true, 179 + 59.0 / 60, "WEST", 179.59},
      {"  74.20 ", true, 74 + 20.0 / 60, "WEST", 74.20},  // blanks around a reply dropped
      {"74.2", false},
      {"742.0", false},
      {"12.070", false},
      {"-1440.", false},
      {"180.00", false},
      {"-180.00", false},
      {"-14.4", false},
      {"-113.450", false},
      {"74.60", false},
      {"-14.75", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kLongitude, replies(c.reply, c.accepted, kLongitude)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    const Case& want = c.accepted ? c : standard;
    EXPECT_NEAR(run.chart.longitude_degrees, want.degrees, kTolerance);
    EXPECT_EQ(run.chart.longitude_side, want.side);
    EXPECT_NEAR(run.chart.longitude_ddmm, want.ddmm, kTolerance);
  }
}

TEST(EntryLatitudes, NorthAndSouthFormsAndTheRange) {
  // entry is the typed value with its sign, degrees the signed decimal degrees with north
  // positive, ddmm the typed value without its sign, and whole its degrees alone. -26.40 gives
  // -26.40, -26.6667, 26.40 and 26.
  struct Case {
    std::string reply;
    bool accepted;
    double entry = 0, degrees = 0;
    std::string side = {};
    double ddmm = 0, whole = 0;
  };
  const Case standard{"41.52", true, 41.52, 41 + 52.0 / 60, "NORTH", 41.52, 41};
  // Unlike the longitude, the latitude needs exactly two digits of degrees: 06.40 is accepted and
  // 6.40 is not.
  const std::vector<Case> cases = {
      standard,
      {"-26.40", true, -26.40, -(26 + 40.0 / 60), "SOUTH", 26.40, 26},
      {"06.40", true, 6.40, 6 + 40.0 / 60, "NORTH", 6.40, 6},
      {"89.59", true, 89.59, 89 + 59.0 / 60, "NORTH", 89.59, 89},
      {"-89.59", true, -89.59, -(89 + 59.0 / 60), "SOUTH", 89.59, 89},
      // The poles, and minutes that carry the latitude to a pole: no houses there.
      {"90.00", false},
      {"-90.00", false},
      {"89.60", false},
      {"89.99", false},
      {"-89.75", false},
      {"-03.42", true, -3.42, -(3 + 42.0 / 60), "SOUTH", 3.42, 3},
      {"6.40", false},
      {"-3.42", false},
      {"90.01", false},
      {"-90.01", false},
      {"4152.", false},
      {"-2640.", false},
      {"40.60", false},
      {"-26.99", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kLatitude, replies(c.reply, c.accepted, kLatitude)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    const Case& want = c.accepted ? c : standard;
    EXPECT_NEAR(run.chart.latitude_entry, want.entry, kTolerance);
    EXPECT_NEAR(run.chart.latitude_degrees, want.degrees, kTolerance);
    EXPECT_EQ(run.chart.latitude_side, want.side);
    EXPECT_NEAR(run.chart.latitude_ddmm, want.ddmm, kTolerance);
    EXPECT_EQ(run.chart.latitude_whole, want.whole);
  }
}

TEST(EntryHouseSystems, PlacidusRegiomontanusOrKoch) {
  struct Case {
    std::string reply;
    bool accepted;
    HouseSystem system = HouseSystem::kNone;
  };
  // One letter in either case. The empty reply is refused, so RETURN alone does not choose a house
  // system.
  const std::vector<Case> cases = {{"p", true, HouseSystem::kPlacidus},
                                   {"R", true, HouseSystem::kRegiomontanus},
                                   {"k", true, HouseSystem::kKoch},
                                   {"X", false},
                                   {"PR", false},
                                   {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EntryRun run(script({{kHouse, replies(c.reply, c.accepted, kHouse)}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    EXPECT_EQ(run.chart.house_system, c.accepted ? c.system : HouseSystem::kPlacidus);
  }
}

TEST(EntryGreenwich, ClockTimeDayShiftAndDayFraction) {
  // day_fraction counts in days from midnight of the local date and is not wrapped: below 0 lies
  // on the previous day, 1 or more on the next.
  struct Case {
    std::string time, letter, zone;
    double gmt_time;
    DayShift shift;
    std::string meridiem;
    double day_fraction;
  };
  // The zone is added to hours counted from 0 to below 12. 11.30 P in zone 1 gives 12.5: twelve is
  // reached, so it becomes 12.30 A.M. of the next day, with fraction 1.0208. Exactly 12 already
  // counts as reached, and exactly 0 is not below zero. Crossing noon swaps the letter but keeps
  // the day.
  const std::vector<Case> cases = {
      {"11.30", "P", "1", 12.30, DayShift::kReachedTwelve, "A.M. - NEXT DAY.", 12.5 / 24 + 0.5},
      {"12.30", "A", "-1", 11.30, DayShift::kBelowZero, "P.M. - PREV DAY", -0.5 / 24},
      {"11.00", "A", "5", 4.00, DayShift::kReachedTwelve, "P.M.", 16.0 / 24},
      {"12.30", "P", "-1", 11.30, DayShift::kBelowZero, "A.M.", -0.5 / 24 + 0.5},
      {"11.00", "P", "5", 4.00, DayShift::kReachedTwelve, "A.M. - NEXT DAY.", 16.0 / 24 + 0.5},
      {"8.00", "A", "5", 1.00, DayShift::kReachedTwelve, "P.M.", 13.0 / 24},
      // The hour after midnight or noon is written 12.
      {"12.17", "A", "0", 12.17, DayShift::kNone, "A.M.", 17.0 / 60 / 24},
      {"1.00", "P", "-1", 12.00, DayShift::kNone, "P.M.", 0.5},
      {"11.30", "A", "0.5", 12.00, DayShift::kReachedTwelve, "P.M.", 0.5},
      {"12.30", "A", "-12", 12.30, DayShift::kBelowZero, "P.M. - PREV DAY", -11.5 / 24},
      {"2.45", "P", "5", 7.45, DayShift::kNone, "P.M.", 7.75 / 24 + 0.5},
      // 75 minutes count as an hour and a quarter in the conversion; the dialog refuses them.
      {"2.75", "A", "0", 3.15, DayShift::kNone, "A.M.", 3.25 / 24},
      {"2.59", "A", "0", 2.59, DayShift::kNone, "A.M.", (2 + 59.0 / 60) / 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time + " " + c.letter + " " + c.zone);
    // The conversion is called directly first, so it can also be tested with times the dialog does
    // not let through.
    const GreenwichTime g = greenwich_time(std::stod(c.time), c.letter[0], std::stod(c.zone));
    EXPECT_NEAR(g.time, c.gmt_time, kTolerance);
    EXPECT_EQ(g.shift, c.shift);
    EXPECT_EQ(g.meridiem, c.meridiem);
    EXPECT_NEAR(g.day_fraction, c.day_fraction, kTolerance);

    // Skips only the dialog half of the case. Of the times in this table this concerns 2.75, which
    // the time step would refuse and so need another reply.
    if (!check_time(c.time)) continue;
    EntryRun run(
        script({{kTime, c.time + "\n"}, {kMeridiem, c.letter + "\n"}, {kZone, c.zone + "\n"}}));
    ASSERT_TRUE(run.used_exactly_its_keys());
    EXPECT_NEAR(run.chart.gmt_time, c.gmt_time, kTolerance);
    EXPECT_EQ(run.chart.gmt_meridiem, c.meridiem);
    EXPECT_NEAR(run.chart.gmt_day_fraction, c.day_fraction, kTolerance);
  }
}

// One run with a reply of its own for each step, none left at the standard, so that a field filled
// from the wrong step would stand out.
TEST(EntryChart, EveryFieldOfOneChart) {
  // Double quotes let a question hold a comma.
  EntryRun run(script({{kQuestion, "\"Will he call, soon?\"\n"},
                       {kDate, "24 dec 2026\n"},
                       {kTime, "11:30\n"},
                       {kMeridiem, "P\n"},
                       {kZone, "-1\n"},
                       {kLongitude, "-13.24\n"},
                       {kLatitude, "52.31\n"},
                       {kHouse, "r\n"}}));
  ASSERT_TRUE(run.used_exactly_its_keys());
  const ChartState& c = run.chart;
  EXPECT_EQ(c.question_text, "Will he call, soon?");
  EXPECT_EQ(c.date_text, "24 dec 2026");
  EXPECT_EQ(c.chart_day, 24);
  EXPECT_EQ(c.chart_month, 12);
  EXPECT_EQ(c.chart_year, 2026);
  EXPECT_EQ(c.day_of_year, 358);
  EXPECT_NEAR(c.local_time, 11.30, kTolerance);
  EXPECT_EQ(c.local_meridiem, "P.M.");
  EXPECT_EQ(c.time_zone, -1);
  // 11.5 hours in zone -1 give 10.5, which is 10.30. Neither 0 nor 12 is crossed, so the letter
  // stays P.M.
  EXPECT_NEAR(c.gmt_time, 10.30, kTolerance);
  EXPECT_EQ(c.gmt_meridiem, "P.M.");
  EXPECT_NEAR(c.gmt_day_fraction, 10.5 / 24 + 0.5, kTolerance);
  EXPECT_NEAR(c.longitude_ddmm, 13.24, kTolerance);
  EXPECT_NEAR(c.longitude_degrees, -(13 + 24.0 / 60), kTolerance);
  EXPECT_EQ(c.longitude_side, "EAST");
  EXPECT_NEAR(c.latitude_entry, 52.31, kTolerance);
  EXPECT_NEAR(c.latitude_ddmm, 52.31, kTolerance);
  EXPECT_NEAR(c.latitude_degrees, 52 + 31.0 / 60, kTolerance);
  EXPECT_EQ(c.latitude_side, "NORTH");
  EXPECT_EQ(c.latitude_whole, 52);
  EXPECT_EQ(c.house_system, HouseSystem::kRegiomontanus);
}

// The first pass takes the standard replies, then the menu changes items 2, 3, 6, 7 and 8. Only
// item 3 needs three replies, and the final empty line ends the corrections.
TEST(EntryCorrections, EachEntryIsAskedAgainAndTheRestKept) {
  // 3 asks the time, A.M./P.M. and zone again and recomputes the Greenwich time.
  EntryRun run(script({}, "2" "15 DEC 2000\n" "3" "11.30\nP\n1\n" "6" "-14.40\n" "7" "-26.40\n" "8" "k\n" "\n"));
  ASSERT_TRUE(run.used_exactly_its_keys());
  const ChartState& c = run.chart;
  EXPECT_EQ(c.question_text, "WILL IT RAIN?");
  EXPECT_EQ(c.date_text, "15 DEC 2000");
  EXPECT_EQ(c.day_of_year, 349);
  EXPECT_NEAR(c.local_time, 11.30, kTolerance);
  EXPECT_EQ(c.time_zone, 1);
  // The Greenwich fields must follow the corrected time and zone: 11.5 + 1 = 12.5 passes midnight,
  // so it is 12.30 on the next day.
  EXPECT_NEAR(c.gmt_time, 12.30, kTolerance);
  EXPECT_EQ(c.gmt_meridiem, "A.M. - NEXT DAY.");
  EXPECT_EQ(c.longitude_side, "EAST");
  EXPECT_EQ(c.latitude_side, "SOUTH");
  EXPECT_EQ(c.house_system, HouseSystem::kKoch);
  // Item n stands on screen row n + 1. The corrected line must show the new reply after its
  // prompt, and the line of the uncorrected question stays as it was.
  EXPECT_EQ(run.row(4), "*3*  TIME: HH.MM=         ? 11.30");
  EXPECT_EQ(run.row(2), "*1*  QUESTION:            ? WILL IT RAIN?");
}

TEST(EntryPresets, UsedInTheFirstPassAndAskedWhenCorrected) {
  // The keys are option numbers: 24 zone, 25 longitude, 26 latitude, 27 house system. Decimals are
  // minutes as in replies, with a trailing zero dropped: 122.5 is 122 degrees 50 minutes and 6.4
  // is 6 degrees 40 minutes. House system 2 is Regiomontanus.
  const std::map<int, double> presets = {{24, -1}, {25, 122.5}, {26, 6.4}, {27, 2}};
  // The four preset steps get no keys, so a step that asked in spite of its preset would take keys
  // meant for a later one.
  EntryRun first(script({{kZone, ""}, {kLongitude, ""}, {kLatitude, ""}, {kHouse, ""}}), presets);
  ASSERT_TRUE(first.used_exactly_its_keys());
  EXPECT_EQ(first.chart.time_zone, -1);
  // The time is still the standard 2.45 P.M.: 2.75 - 1 = 1.75 hours, written 1.45.
  EXPECT_NEAR(first.chart.gmt_time, 1.45, kTolerance);
  EXPECT_NEAR(first.chart.longitude_degrees, 122 + 50.0 / 60, kTolerance);
  EXPECT_NEAR(first.chart.latitude_degrees, 6 + 40.0 / 60, kTolerance);
  EXPECT_EQ(first.chart.house_system, HouseSystem::kRegiomontanus);

  // The same presets again, but now the correction menu asks for all four values, and the typed
  // ones must win over the presets.
  EntryRun corrected(script({{kZone, ""}, {kLongitude, ""}, {kLatitude, ""}, {kHouse, ""}},
                            "3" "2:45\nP\n8\n" "6" "-14.40\n" "7" "-26.40\n" "8" "K\n" "\n"),
                     presets);
  ASSERT_TRUE(corrected.used_exactly_its_keys());
  EXPECT_EQ(corrected.chart.time_zone, 8);
  EXPECT_EQ(corrected.chart.longitude_side, "EAST");
  EXPECT_EQ(corrected.chart.latitude_side, "SOUTH");
  EXPECT_EQ(corrected.chart.house_system, HouseSystem::kKoch);
}

TEST(EntryPresets, OutsideTheFieldsRangeTheFieldIsAsked) {
  // A vector of pairs and not a map, because options repeat and a map would keep one value for
  // each. 90 and -90 are refused as poles, 89.6, 74.6 and 40.6 for their 60 minutes, and the house
  // system must be exactly 1, 2 or 3.
  const std::vector<std::pair<int, double>> presets = {{24, 13},     {24, -12.5}, {25, 180},
                                                       {25, -180.5}, {26, 90.01}, {26, -91},
                                                       {26, 90},     {26, -90},   {26, 89.6},
                                                       {25, 74.6},   {25, -14.75}, {26, 40.6},
                                                       {27, 0},      {27, 4},     {27, 1.5}};
  for (const auto& [option, value] : presets) {
    SCOPED_TRACE(option);
    SCOPED_TRACE(value);
    // With no step overridden, the script holds the standard replies. If the preset were taken,
    // its step would not ask and its reply would be left over, which the key check on the next
    // line catches.
    EntryRun run(script(), {{option, value}});
    ASSERT_TRUE(run.used_exactly_its_keys());
    EXPECT_EQ(run.chart.time_zone, 5);
    EXPECT_EQ(run.chart.longitude_ddmm, 74.20);
    EXPECT_EQ(run.chart.latitude_ddmm, 41.52);
    EXPECT_EQ(run.chart.house_system, HouseSystem::kPlacidus);
  }
}

}  // namespace
}  // namespace zenqaro::entry_testing
