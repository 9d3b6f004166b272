#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "after_report_fixture.h"
#include "control/basic_math.h"
#include "report/midpoints.h"

namespace zenqaro::testing::after_report {
namespace {

struct MidpointCase {
  double a, b, midpoint;
};

TEST(AfterReportMidpoints, NearerMidpoint) {
  const MidpointCase cases[] = {
      {350, 10, 0},     // 180 is far from both: half a turn on, then 360 -> 0
      {10, 350, 0},
      {100, 120, 110},
      {300, 100, 20},   // the short arc runs through 0 ARI
      {10, 190, 100},   // exactly opposite: 90 from both, the first midpoint is kept
      {190, 10, 100},
      {185.7, 5.7, 95.7},
      {0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(nearer_midpoint(c.a, c.b), c.midpoint, 1e-9) << c.a << " " << c.b;
}

TEST(AfterReportMidpoints, AspectToMidpointAndOrb) {
  struct Case {
    double point, midpoint;
    int slot;  // 0: nothing written
    double orb;
  };
  const Case cases[] = {
      {199.5, 20.0, 6, 0.5},   // 179.5 from the midpoint: opposition, orb 0.5
      {198.9, 20.0, 0, 0},     // 178.9: nothing
      {199.0, 20.0, 6, 1.0},   // 179: still an opposition
      {200.0, 20.0, 6, 0.0},
      {20.0, 201.04, 0, 0},    // 181.04 folds to 178.96: nothing
      {21.0, 20.0, 2, 1.0},    // exactly one degree
      {359.6, 0.2, 2, 0.6},    // across 0 ARI
      {20.35, 20.0, 2, 0.4},   // 0.35 + single-precision 0.05 reaches 0.4
      {21.01, 20.0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto a = aspect_to_midpoint(c.point, c.midpoint);
    if (c.slot == 0) {
      EXPECT_FALSE(a.has_value()) << c.point << " " << c.midpoint;
      continue;
    }
    ASSERT_TRUE(a.has_value()) << c.point << " " << c.midpoint;
    EXPECT_EQ(a->aspect_slot, c.slot) << c.point;
    EXPECT_NEAR(a->orb, c.orb, 1e-12) << c.point;
  }
}

TEST(AfterReportMidpoints, CodesAndPointsTaken) {
  ChartState chart;
  reset(chart);
  EXPECT_EQ(midpoint_code(chart, SUN, false), "SUN");
  EXPECT_EQ(midpoint_code(chart, MOON, true), "MOO");
  EXPECT_EQ(midpoint_code(chart, NORTH_NODE, false), "NN ");
  EXPECT_EQ(midpoint_code(chart, NORTH_NODE, true), "NN ");
  EXPECT_EQ(midpoint_code(chart, ASCENDANT_POINT, false), "ASC");
  EXPECT_EQ(midpoint_code(chart, MIDHEAVEN_POINT, true), "MC ");
  int taken = 0;
  for (int p = 0; p < kPointSlots; ++p) taken += takes_part_in_midpoints(p) ? 1 : 0;
  EXPECT_EQ(taken, 13);
  EXPECT_FALSE(takes_part_in_midpoints(SOUTH_NODE));
  EXPECT_FALSE(takes_part_in_midpoints(PART_OF_FORTUNE));
}

struct AfterReportMidpointsOnPaper : ::testing::Test {
  AfterReportMidpointsOnPaper() : run("D") {}
  std::vector<std::string> write() {
    Report report = run.report();
    write_midpoints(report);
    return paper_lines(run.bytes);
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  AfterReportRun run;
};

// The list: heading, 78 midpoints in 19 full lines and one of two, each at k*20+1.
TEST_F(AfterReportMidpointsOnPaper, ListLayout) {
  run.chart.point_longitude[SUN] = 350;
  run.chart.point_longitude[MERCURY] = 120.1;
  run.chart.point_longitude[MOON] = 10;
  const std::vector<std::string> lines = write();
  ASSERT_GE(lines.size(), 27u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(34, ' ') + "MIDPOINTS");
  EXPECT_EQ(lines[2], "");
  for (int n = 3; n < 22; ++n) {
    EXPECT_EQ(lines[n].size(), 78u) << n;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[n].substr(static_cast<size_t>(k * 20 + 7), 2), " =") << n;
  }
  EXPECT_EQ(lines[3].substr(0, 18), "SUN/MER =25 TAU  3");
  EXPECT_EQ(lines[5].substr(0, 18), "SUN/MOO = 0 ARI  0");
  EXPECT_EQ(lines[22], "NN /MC  =12 GEM 30  ASC/MC  =24 GEM  0");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24], std::string(29, ' ') + "ASPECTS TO MIDPOINTS");
  EXPECT_EQ(lines[25], "");
  EXPECT_FALSE(has(lines, "PAR"));  // the Part of Fortune takes no part
  EXPECT_FALSE(has(lines, "SOU"));
}

// The ascendant and midheaven 180 apart: their midpoint is the first arithmetic one.
TEST_F(AfterReportMidpointsOnPaper, OppositePointsKeepTheirArithmeticMidpoint) {
  run.chart.point_longitude[ASCENDANT_POINT] = 185.7;
  run.chart.point_longitude[MIDHEAVEN_POINT] = 5.7;
  const std::vector<std::string> lines = write();
  EXPECT_TRUE(has(lines, "ASC/MC  = 5 CAN 42"));
}

// The midheaven aspecting a midpoint is named in full; its orb stands at column 30.
TEST_F(AfterReportMidpointsOnPaper, MidheavenInFullAsTheAspectingPoint) {
  run.chart.point_longitude[SUN] = 100.0;
  run.chart.point_longitude[MERCURY] = 110.0;  // SUN/MER at 105
  run.chart.point_longitude[MIDHEAVEN_POINT] = 284.5;
  run.chart.point_longitude[PART_OF_FORTUNE] = 105.0;  // takes no part as the aspecting point
  run.chart.point_longitude[SOUTH_NODE] = 285.0;
  const std::vector<std::string> lines = write();
  EXPECT_TRUE(has(lines, "MIDHEAVEN  OPPOSITE SUN/MER   0.5 DEG."));
  EXPECT_FALSE(has(lines, "PART OF F."));
  EXPECT_FALSE(has(lines, "SOUTH NODE"));
}

TEST_F(AfterReportMidpointsOnPaper, EndsWithFormFeedAndClosesTheChannel) {
  run.chart.options[17] = 12;
  write();
  ASSERT_GE(run.bytes.size(), 3u);
  EXPECT_EQ(run.bytes.substr(run.bytes.size() - 3), "\x0c\r\n");
  EXPECT_TRUE(run.closed);
  EXPECT_EQ(run.waits(), 0);
}

// On the console: the list fills one screen and waits; the screen is cleared for the
// aspects, which wait again before the form feed clears the window.
TEST(AfterReportMidpoints, ConsoleWaitsAndClears) {
  AfterReportRun run("S", "ab");
  run.chart.point_longitude[SUN] = 100.0;
  run.chart.point_longitude[MERCURY] = 110.0;
  run.chart.point_longitude[MIDHEAVEN_POINT] = 284.5;
  run.screen.write_line("left over");
  Report report = run.report();
  write_midpoints(report);
  ASSERT_EQ(run.waits(), 2);
  const TextScreen& list = run.front_end.screens_at_wait[0];
  EXPECT_EQ(row(list, 1), "");
  EXPECT_EQ(row(list, 2), std::string(34, ' ') + "MIDPOINTS");
  EXPECT_EQ(row(list, 4).substr(0, 9), "SUN/MER =");
  EXPECT_EQ(row(list, 23), "NN /MC  =21 PIS 45  ASC/MC  = 3 ARI 15");
  EXPECT_EQ(row_with(list, "left over"), 0);
  EXPECT_EQ(list.cell(2, 35).colour, 14);
  EXPECT_EQ(list.cell(4, 1).colour, 11);

  const TextScreen& aspects = run.front_end.screens_at_wait[1];
  EXPECT_EQ(row(aspects, 3), std::string(29, ' ') + "ASPECTS TO MIDPOINTS");
  const int r = row_with(aspects, "MIDHEAVEN  OPPOSITE SUN/MER   0.5 DEG.");
  ASSERT_NE(r, 0);
  EXPECT_EQ(aspects.cell(r, 1).colour, 12);
  EXPECT_EQ(row_with(aspects, "SUN/MER ="), 0);  // the list was cleared

  EXPECT_EQ(run.screen.text(), std::string(25, '\n'));  // the form feed cleared the window
  EXPECT_EQ(run.screen.bell_count(), 2);
}

}  // namespace
}  // namespace zenqaro::testing::after_report
