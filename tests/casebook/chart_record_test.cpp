// A chart as a record and a record as the dialog's replies: the Julian day written is the
// chart's own day number and Greenwich fraction, a chart kept and reopened is the same chart,
// and records of other programs give the replies the dialog takes, or are refused with the
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "casebook/chart_record.h"
#include "casebook_printers.h"
#include "control/options.h"
#include "entry/chart_entry.h"
#include "entry/entry_checks.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"

namespace zenqaro {
namespace {

ChartState new_chart() {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  return chart;
}

// The chart the replies give, cast as the command line casts it.
ChartState cast_from(const ChartReplies& replies) {
  ChartState chart = new_chart();
  EXPECT_TRUE(store_replies(chart, replies, nullptr));
  cast_chart(chart);
  return chart;
}

ChartReplies typed(std::string question, std::string date, std::string time, char meridiem,
                   double zone, std::string longitude, std::string latitude, HouseSystem houses) {
  ChartReplies r;
  r.question = std::move(question);
  r.date = std::move(date);
  r.time = std::move(time);
  r.meridiem = meridiem;
  r.zone = zone;
  r.longitude = std::move(longitude);
  r.latitude = std::move(latitude);
  r.house_system = houses;
  return r;
}

// The one record read back from the record's text.
AafRecord written_and_read(const AafRecord& record) {
  const std::vector<AafRecord> read = read_aaf(aaf_text(record));
  EXPECT_EQ(read.size(), 1u);
  return read.empty() ? AafRecord{} : read[0];
}

void expect_same_replies(const ChartReplies& a, const ChartReplies& b) {
  EXPECT_EQ(a.question, b.question);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.meridiem, b.meridiem);
  EXPECT_EQ(a.zone, b.zone);
  EXPECT_EQ(a.longitude, b.longitude);
  EXPECT_EQ(a.latitude, b.latitude);
  EXPECT_EQ(a.house_system, b.house_system);
}

// The chart of the New York example, typed into the dialog, kept as the format's example.
TEST(ChartRecord, TheNewYorkChartOfTheDialogIsTheFormatsExample) {
  std::istringstream in("WILL IT RAIN\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r");
  TextScreen screen;
  StreamFrontEnd front_end(in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{14, 45, 0});
  ChartState chart = new_chart();
  run_chart_entry(chart, screen, keys, clock);
  EXPECT_EQ(aaf_text(record_of_chart(chart, "New York", "USA", "2027-01-05T14:45:00+01:00")),
            "#A93:WILL IT RAIN,*,e,2.9.1990,14:45,New York,USA\n"
            "#B93:2448137.322917,40n43,74w00,5hw00,0\n"
            "#ZQ1:P,2027-01-05T14:45:00+01:00,*\n"
            "#COM:Question: WILL IT RAIN\n");
}

// Charts of every kind of moment: the Julian day written is the chart's own day number and
// Greenwich day fraction less half a day, and the record reopened gives the replies typed and
// so the same chart.
TEST(ChartRecord, TheJulianDayIsTheChartsOwnAndTheChartReopensAsItWas) {
  struct Case {
    ChartReplies replies;
    const char* a93;  // the date and time fields of the A93 line
    const char* b93;  // the B93 line after the Julian day
  };
  const Case cases[] = {
      {typed("WILL IT RAIN", "02 SEP 1990", "2.45", 'P', 5, "74.00", "40.43",
             HouseSystem::kPlacidus),
       "2.9.1990,14:45", "40n43,74w00,5hw00,0"},
      // The evening before a Greenwich new year; the morning after a far-eastern midnight.
      {typed("LATE", "31 DEC 1999", "11.30", 'P', 8, "118.15", "34.03",
             HouseSystem::kRegiomontanus),
       "31.12.1999,23:30", "34n03,118w15,8hw00,0"},
      {typed("EARLY", "01 JAN 2000", "12.30", 'A', -10, "-151.12", "-33.52", HouseSystem::kKoch),
       "1.1.2000,00:30", "33s52,151e12,10he00,0"},
      // Noon's hour; Greenwich itself.
      {typed("NOON", "15 JUL 1969", "12.05", 'P', 0, "00.00", "51.30", HouseSystem::kPlacidus),
       "15.7.1969,12:05", "51n30,0w00,0hw00,0"},
      // Half an hour east; the Julian calendar, before the reform.
      {typed("DELHI", "10 MAR 2025", "9.15", 'A', -5.5, "-77.13", "28.36", HouseSystem::kPlacidus),
       "10.3.2025,09:15", "28n36,77e13,5he30,0"},
      {typed("ROME", "04 OCT 1582", "10.00", 'A', -1, "-12.30", "41.54",
             HouseSystem::kRegiomontanus),
       "4.10.1582,10:00", "41n54,12e30,1he00,0"},
      // Local mean time at New York: a zone of seconds, kept exactly in Zenqaro's chunk.
      {typed("LMT", "02 SEP 1850", "2.45", 'P', 4.933889, "74.00", "40.43", HouseSystem::kPlacidus),
       "2.9.1850,14:45", "40n43,74w00,4hw56,0"},
      // A question of the PC's own letters and a comma.
      {typed("\x84" "BER, M\x9A" "NCHEN?",  // äBER, MÜNCHEN?
             "02 SEP 1990", "2.45", 'P', -1, "-11.35", "48.08", HouseSystem::kPlacidus),
       "2.9.1990,14:45", "48n08,11e35,1he00,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.replies.question + " " + *c.replies.date);
    const ChartState chart = cast_from(c.replies);
    const AafRecord record = record_of_chart(chart, "", "", "2027-01-05T14:45:00+01:00");
    ASSERT_TRUE(record.julian_day);
    EXPECT_NEAR(*record.julian_day, chart.day_number + chart.gmt_day_fraction - 0.5, 1e-9);
    const std::string text = aaf_text(record);
    EXPECT_NE(text.find("," + std::string(c.a93) + ","), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(c.b93) + "\n"), std::string::npos) << text;

    std::string note = "stale", refusal = "stale";
    const std::optional<ChartReplies> replies =
        replies_of_record(written_and_read(record), std::nullopt, note, refusal);
    ASSERT_TRUE(replies) << refusal;
    EXPECT_EQ(note, "");
    EXPECT_EQ(refusal, "");
    expect_same_replies(*replies, c.replies);
    const ChartState reopened = cast_from(*replies);
    EXPECT_EQ(reopened.point_longitude, chart.point_longitude);
    EXPECT_EQ(reopened.house_cusp, chart.house_cusp);
    EXPECT_EQ(reopened.gmt_time, chart.gmt_time);
    EXPECT_EQ(reopened.gmt_meridiem, chart.gmt_meridiem);
    EXPECT_EQ(reopened.question_text, chart.question_text);
  }
}

// Replies the dialog lets through that no calendar writes: minutes past 59 and a day past its
// month's end are carried into the record's date and time, which still give the chart's moment.
// A day that never was, written by another program without a Julian day, is refused as the
// dialog refuses it; with a Julian day, the Julian day gives the moment.
TEST(ChartRecord, ADayThatNeverWasIsRefusedUnlessTheJulianDayGivesTheMoment) {
  const std::vector<AafRecord> without_day =
      read_aaf("#A93:Q,*,e,31.2.1990,14:45,*,*\n#B93:*,40n43,74w00,5hw00,0\n");
  ASSERT_EQ(without_day.size(), 1u);
  std::string note, refusal;
  EXPECT_FALSE(replies_of_record(without_day[0], std::nullopt, note, refusal));
  EXPECT_NE(refusal, "");

  const std::vector<AafRecord> with_day =
      read_aaf("#A93:Q,*,e,31.2.1990,14:45,*,*\n#B93:2448137.322917,40n43,74w00,5hw00,0\n");
  ASSERT_EQ(with_day.size(), 1u);
  note.clear();
  refusal.clear();
  const std::optional<ChartReplies> replies = replies_of_record(with_day[0], std::nullopt, note, refusal);
  ASSERT_TRUE(replies) << refusal;
  EXPECT_EQ(*replies->date, "02 SEP 1990");
  EXPECT_EQ(*replies->time, "2.45");
  EXPECT_NE(note, "");
}

AafRecord only(const std::string& text) {
  const std::vector<AafRecord> read = read_aaf(text);
  EXPECT_EQ(read.size(), 1u) << text;
  return read.empty() ? AafRecord{} : read[0];
}

// Records of other programs give the replies in the dialog's typed forms.
TEST(ChartRecord, OtherProgramsRecordsGiveTheDialogsReplies) {
  struct Case {
    const char* text;
    ChartReplies expected;
  };
  const Case cases[] = {
      // A person's record at local mean time: the zone from the longitude, the name as the
      // question after the first name, Regiomontanus for want of a house system.
      {"#A93:Einstein,Albert,m,14.3.1879,11:30,Ulm,DE\r\n#B93:2407422.951435,48n24,9e59,*,L\r\n",
       typed("Albert Einstein", "14 MAR 1879", "11.30", 'A', -(9 * 3600 + 59 * 60) / 3600.0 / 15,
             "-09.59", "48.24", HouseSystem::kRegiomontanus)},
      // Latin-1, seconds rounded to the minute, summer time an hour ahead of the zone.
      {"#A93:Z\xFCrich?,*,e,1.7.2000,00:05,Z\xFCrich,CH\n#B93:*,47n22:40,8e32:30,1he00,1\n",
       typed("Z\x81rich?", "01 JUL 2000", "12.05", 'A', -2, "-08.33", "47.23",
             HouseSystem::kRegiomontanus)},
      // Far west and south, three-figure longitudes; noon's hour; Placidus from Zenqaro's chunk.
      {"#A93:Q,*,e,5.1.2001,12:59,*,*\n#B93:*,5s30,122w07,8hw00,0\n#ZQ1:P,*,*\n",
       typed("Q", "05 JAN 2001", "12.59", 'P', 8, "122.07", "-05.30", HouseSystem::kPlacidus)},
      {"#A93:Q,*,e,5.1.-50,23:00,*,*\n#B93:*,0n00,100e00,0he00,0\n",
       typed("Q", "05 JAN  -50", "11.00", 'P', 0, "-100.00", "00.00", HouseSystem::kRegiomontanus)},
      // The full question of the comment stands over the name, commas and all.
      {"#A93:WILL IT RAIN; OR NOT,*,e,2.9.1990,14:45,*,*\n#B93:2448137.322917,40n43,74w00,5hw00,0\n"
       "#COM:Question: WILL IT RAIN, OR NOT\n#ZQ1:K,*,*\n",
       typed("WILL IT RAIN, OR NOT", "02 SEP 1990", "2.45", 'P', 5, "74.00", "40.43",
             HouseSystem::kKoch)},
      // No name at all: an empty question, as an empty reply.
      {"#A93:*,*,*,2.9.1990,14:45,*,*\n#B93:*,40n43,74w00,5hw00,0\n",
       typed("", "02 SEP 1990", "2.45", 'P', 5, "74.00", "40.43", HouseSystem::kRegiomontanus)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string note, refusal;
    const std::optional<ChartReplies> replies =
        replies_of_record(only(c.text), std::nullopt, note, refusal);
    ASSERT_TRUE(replies) << refusal;
    EXPECT_EQ(note, "");
    expect_same_replies(*replies, c.expected);
    // Each reply passes the dialog's own check of its typed form.
    ChartState chart = new_chart();
    EXPECT_TRUE(check_longitude(*replies->longitude, true));
    EXPECT_TRUE(check_latitude(*replies->latitude, true));
    EXPECT_TRUE(store_replies(chart, *replies, nullptr));
  }
}

// A record without a house system takes the one asked for (--houses), else Regiomontanus; a
// record's own system stands over both.
TEST(ChartRecord, TheHouseSystemOfTheRecordThenTheOneAskedThenRegiomontanus) {
  const std::string lines = "#A93:Q,*,e,2.9.1990,14:45,*,*\n#B93:*,40n43,74w00,5hw00,0\n";
  std::string note, refusal;
  EXPECT_EQ(replies_of_record(only(lines), std::nullopt, note, refusal)->house_system,
            HouseSystem::kRegiomontanus);
  EXPECT_EQ(replies_of_record(only(lines), HouseSystem::kKoch, note, refusal)->house_system,
            HouseSystem::kKoch);
  EXPECT_EQ(replies_of_record(only(lines + "#ZQ1:P,*,*\n"), HouseSystem::kKoch, note, refusal)
                ->house_system,
            HouseSystem::kPlacidus);
}

// Where the Julian day and the date and time disagree by more than a minute the Julian day
// holds, and the note says so; within a minute the date and time stand. With no zone the two
// give it.
TEST(ChartRecord, TheJulianDayHoldsOverADateAndTimeThatDisagree) {
  const auto record = [](const std::string& julian_day, const std::string& zone) {
    return only("#A93:Q,*,e,2.9.1990,14:45,*,*\n#B93:" + julian_day + ",40n43,74w00," + zone +
                ",0\n");
  };
  std::string note, refusal;
  // 30 seconds later: the date and time stand.
  auto replies = replies_of_record(record("2448137.323264", "5hw00"), std::nullopt, note, refusal);
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->time, "2.45");
  EXPECT_EQ(note, "");
  // A day and two minutes later: the Julian day's moment, in the record's zone.
  replies = replies_of_record(record("2448138.324306", "5hw00"), std::nullopt, note, refusal);
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->date, "03 SEP 1990");
  EXPECT_EQ(replies->time, "2.47");
  EXPECT_EQ(replies->meridiem, 'P');
  EXPECT_EQ(note, "Date and Julian day disagree; the Julian day's is used: 03 SEP 1990 2.47 P.M.");
  // The note fits the menu's row.
  EXPECT_LE(note.size(), 78u);
  // A Julian day of the Greenwich day before, in a zone far east.
  replies = replies_of_record(
      only("#A93:Q,*,e,2.9.1990,14:45,*,*\n#B93:2448136.375,35n41,139e41,9he00,0\n"), std::nullopt,
      note, refusal);
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->date, "02 SEP 1990");
  EXPECT_EQ(replies->time, "6.00");
  EXPECT_EQ(replies->meridiem, 'A');
  // No zone: the Julian day and the date and time give it.
  replies = replies_of_record(record("2448137.322917", "*"), std::nullopt, note, refusal);
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->zone, 5);
  EXPECT_EQ(replies->time, "2.45");
  EXPECT_EQ(note, "The zone is not in the record; its Julian day gives 5.");
  // No date or time: the Julian day's.
  replies = replies_of_record(only("#A93:Q,*,e,*,*,*,*\n#B93:2448137.322917,40n43,74w00,5hw00,0\n"),
                              std::nullopt, note, refusal);
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->date, "02 SEP 1990");
  EXPECT_EQ(replies->time, "2.45");
  EXPECT_EQ(note, "");
}

// A record the dialog could not take is refused with the reason, naming the field.
TEST(ChartRecord, RecordsTheDialogWouldRefuseAreRefusedWithTheReason) {
  struct Case {
    const char* b93;
    const char* a93_date_time;
    const char* reason;
  };
  const Case cases[] = {
      {"*,90n00,74w00,5hw00,0", "2.9.1990,14:45",
       "its latitude 90n00 lies at a pole, where the houses do not exist"},
      {"*,89n59:45,74w00,5hw00,0", "2.9.1990,14:45",
       "its latitude 89n59:45 lies at a pole, where the houses do not exist"},
      {"*,40n43,180w00,5hw00,0", "2.9.1990,14:45",
       "its longitude 180w00 lies outside the dialog's range, below 180 degrees"},
      {"*,40n43,74w00,13he00,0", "2.9.1990,14:45",
       "its zone, -13 hours behind Greenwich, lies outside the dialog's -12 to 12"},
      {"*,40n43,74w00,5hw00,0", "2.9.12000,14:45",
       "its year 12000 lies outside -999 to 9999, the years the dialog takes"},
      {"*,*,74w00,5hw00,0", "2.9.1990,14:45", "it gives no latitude"},
      {"*,40n43,*,5hw00,0", "2.9.1990,14:45", "it gives no longitude"},
      {"*,40n43,74w00,*,0", "2.9.1990,14:45", "it gives no zone"},
      {"*,40n43,*,*,L", "2.9.1990,14:45", "its time is local mean time, but it gives no longitude"},
      {"*,40n43,74w00,5hw00,0", "*,14:45", "it gives no date"},
      {"*,40n43,74w00,5hw00,0", "2.9.1990,*", "it gives no time"},
      {"*,40n43,74w00,5hw00,0", "2.13.1990,14:45", "its date \"2.13.1990\" cannot be read"},
      {"*,40x43,74w00,5hw00,0", "2.9.1990,14:45", "its latitude \"40x43\" cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b93);
    std::string note, refusal;
    const AafRecord record =
        only(std::string("#A93:Q,*,e,") + c.a93_date_time + ",*,*\n#B93:" + c.b93 + "\n");
    EXPECT_EQ(replies_of_record(record, std::nullopt, note, refusal), std::nullopt);
    EXPECT_EQ(refusal, c.reason);
  }
}

TEST(ChartRecord, TheQuestionAndTheOutcomesOfTheComments) {
  AafRecord r = only(
      "#A93:SHORT; NAME,*,e,*,*,*,*\n#COM:Outcome 2027-01-05: IT RAINED\n#COM:Question: SHORT, "
      "NAME\n"
      "#COM:Outcome 2027-02-01: AND SNOWED: HARD\n#COM:Outcome without a date\n");
  EXPECT_EQ(record_question(r), "SHORT, NAME");
  EXPECT_EQ(record_outcomes(r), (std::vector<RecordOutcome>{{"2027-01-05", "IT RAINED"},
                                                            {"2027-02-01", "AND SNOWED: HARD"}}));
  EXPECT_EQ(outcome_comment("2027-01-05", "  it rained\r\nall day  "),
            "Outcome 2027-01-05: it rained  all day");
  r.lines.clear();
  EXPECT_EQ(record_question(r), "SHORT; NAME");
  EXPECT_TRUE(record_outcomes(r).empty());
}

TEST(ChartRecord, TheTimeOfCastingIsIso8601LocalTimeWithItsOffset) {
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 45;
  t.tm_sec = 7;
  EXPECT_EQ(iso_8601_text(t, 3600), "2027-01-05T14:45:07+01:00");
  EXPECT_EQ(iso_8601_text(t, -4 * 3600 - 1800), "2027-01-05T14:45:07-04:30");
  EXPECT_EQ(iso_8601_text(t, 5 * 3600 + 45 * 60), "2027-01-05T14:45:07+05:45");
  EXPECT_EQ(iso_8601_text(t, 0), "2027-01-05T14:45:07+00:00");
  EXPECT_EQ(iso_8601_local_time(0).size(), 25u);
}

}  // namespace
}  // namespace zenqaro
