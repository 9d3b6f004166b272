// The chart header: local mean time, the columns of the two header lines and the Greenwich
// labels that pass column 27.
#include <gtest/gtest.h>

#include "control/basic_math.h"
#include "platform/machine/number_text.h"
#include "report/chart_header.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

void set_place(ChartState& chart, double time, const char* meridiem, double zone, double longitude,
               const char* side) {
  chart.local_time = time;
  chart.local_meridiem = meridiem;
  chart.time_zone = zone;
  chart.longitude_ddmm = longitude;
  chart.longitude_side = side;
}

struct LmtCase {
  const char* what;
  double time;
  const char* meridiem;
  double zone;
  double longitude;
  const char* side;
  double clock_hm;     // the 24-hour clock time in H.MM
  const char* printed; // the LMT as the header prints it
};

// Local mean time is the clock time plus the zone, less 4 minutes for each degree west or plus 4
// for each degree east. For 7.30 P.M. in zone 5 at 74 WEST that is 19:30 + 5:00 - 4:56 = 19:34. In
// the last case 0.7 of a minute is added to 14:59, and the picture rounds 14.597 to 14.60 although
// no such minute exists.
TEST(Section1Header, LocalMeanTime) {
  const LmtCase cases[] = {
      {"12.05 A.M. is five past midnight", 12.05, "A.M.", 0, 0, "WEST", 0.05, " 0.05"},
      {"12.05 P.M. is five past noon", 12.05, "P.M.", 0, 0, "WEST", 12.05, "12.05"},
      {"11.59 P.M.", 11.59, "P.M.", 0, 0, "WEST", 23.59, "23.59"},
      {"3.15 P.M. one zone east at 15 E", 3.15, "P.M.", -1, 15.00, "EAST", 15.15, "15.15"},
      {"10 degrees west of the zone meridian: the previous evening", 12.10, "A.M.", 0, 10.00,
       "WEST", 0.10, "23.30"},
      {"4 minutes later per degree west of the zone meridian", 7.30, "P.M.", 5, 74.00, "WEST",
       19.30, "19.34"},
      {"within half a minute of the hour the picture rounds 14.597", 2.59, "P.M.", 0, 0.105,
       "EAST", 14.59, "14.60"},
  };
  for (const LmtCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartState chart;
    reset(chart);
    set_place(chart, c.time, c.meridiem, c.zone, c.longitude, c.side);
    const LocalMeanTime lmt = local_mean_time(chart);
    EXPECT_NEAR(lmt.clock_hours, hm_to_decimal(c.clock_hm), 1e-9);
    // The result wraps into one day: 0:10 less 40 minutes is 23:30 of the evening before, not
    // -0:30.
    EXPECT_GE(lmt.lmt_hours, 0);
    EXPECT_LT(lmt.lmt_hours, 24);
    EXPECT_EQ(picture_number("##.##", lmt.lmt_hm), c.printed);
    EXPECT_NEAR(lmt.lmt_hours, hm_to_decimal(lmt.lmt_hm), 1e-12);
  }
}

// Both limits belong to the range, and south latitudes are judged by their size without the sign.
TEST(Section1Header, LatitudeRangeOfTheSunTables) {
  EXPECT_TRUE(inside_sun_tables(10));
  EXPECT_TRUE(inside_sun_tables(55));
  EXPECT_TRUE(inside_sun_tables(-33.8));
  EXPECT_FALSE(inside_sun_tables(9.99));
  EXPECT_FALSE(inside_sun_tables(55.01));
  EXPECT_FALSE(inside_sun_tables(-69.6));
}

// The latitude goes unconverted into both fields, as a positive number beside its side and as
// signed degrees, so a caller picks the hemisphere by the sign and the side of the tables' limits
// by the size.
Section1Run header_run(const char* gmt_meridiem, double latitude) {
  Section1Run run("D");
  ChartState& c = run.chart;
  c.date_text = "14 MAR 1992";
  set_place(c, 7.30, "P.M.", 5, 74.00, "WEST");
  c.latitude_ddmm = std::fabs(latitude);
  c.latitude_degrees = latitude;
  c.latitude_side = latitude < 0 ? "SOUTH" : "NORTH";
  c.gmt_time = 12.30;
  c.gmt_meridiem = gmt_meridiem;
  return run;
}

TEST(Section1Header, ColumnsOfBothLinesOnPaper) {
  Section1Run run = header_run("A.M.", 9.99);
  Report report = run.report();
  write_chart_header(report);
  const auto lines = paper_lines(run.bytes);
  ASSERT_EQ(lines.size(), 2u);
  //                  1        10        20        30        40        50        60        70
  EXPECT_EQ(lines[0], "14 MAR 1992   7.30 P.M.   LONG. -   74.00 WEST      "
                      "LATITUDE  -    9.99 NORTH");
  // Outside the tables' latitudes the line ends after the tab to column 53.
  EXPECT_EQ(lines[1], "G.M.T. =     12.30 A.M.   LMT =     19.34" + std::string(11, ' '));
}

// The time ends at column 18 and the label starts at 20. "A.M." ends at 23, short of the tab to
// 27, but these labels run to 34 and 35, so the tab moves on to column 27 of the next line.
TEST(Section1Header, LongGreenwichLabelMovesTheLmtToTheNextLine) {
  for (const char* label : {"P.M. - PREV DAY", "A.M. - NEXT DAY."}) {
    SCOPED_TRACE(label);
    Section1Run run = header_run(label, -60);
    Report report = run.report();
    write_chart_header(report);
    const auto lines = paper_lines(run.bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string("G.M.T. =     12.30 ") + label);
    EXPECT_EQ(lines[2], std::string(26, ' ') + "LMT =     19.34" + std::string(11, ' '));
  }
}

// Inside the tables the Greenwich line stays open at column 53 for the planetary day.
TEST(Section1Header, LineStaysOpenInsideTheTables) {
  Section1Run run = header_run("A.M.", 40.45);
  Report report = run.report();
  write_chart_header(report);
  // No line end may follow the tab here, or the planetary day would start on a line of its own.
  EXPECT_EQ(run.channel->column(), 53);
  EXPECT_EQ(run.bytes.substr(run.bytes.rfind('\n') + 1),
            "G.M.T. =     12.30 A.M.   LMT =     19.34" + std::string(11, ' '));
}

// The header's colours: line A in 11; from the Greenwich line on 7 on a monochrome display.
TEST(Section1Header, ColoursOnTheConsole) {
  for (const AdapterMode adapter : {AdapterMode::kNone, AdapterMode::kTwoColour640x200,
                                    AdapterMode::kMono720x348, AdapterMode::kColour640x350}) {
    SCOPED_TRACE(adapter);
    Section1Run run = header_run("A.M.", 9.99);
    // The run is built for disk, so the route is changed before the report is made.
    run.set_route("S");
    run.chart.adapter_mode = adapter;
    Report report = run.report();
    write_chart_header(report);
    // The two-colour 640x200 mode does not count as monochrome here and keeps 11.
    const bool mono = adapter == AdapterMode::kNone || adapter == AdapterMode::kMono720x348;
    EXPECT_EQ(run.screen.cell(1, 1).colour, 11);
    EXPECT_EQ(run.screen.cell(2, 1).colour, mono ? 7 : 11);
    EXPECT_EQ(run.screen.cell(2, 27).colour, mono ? 7 : 11);
  }
}

}  // namespace
}  // namespace zenqaro::testing::section_1
