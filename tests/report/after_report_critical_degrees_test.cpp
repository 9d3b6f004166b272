#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "after_report_fixture.h"
#include "report/critical_degrees.h"

namespace zenqaro::testing::after_report {
namespace {

struct WindowCase {
  double longitude;
  bool critical;
};

// Points near the window edges, in every quarter. Bounds of 7 or fewer digits are single
// precision: sp(12.357) lies above the double 12.357, sp(13.357) above 13.357, sp(39.071) below
// 39.071 and sp(64.7857) below 64.7857; the 8-digit pair around 77.142857 is exact.
TEST(AfterReportCriticalDegrees, WindowsAndTheirBounds) {
  const WindowCase cases[] = {
      {90.2, true},    {89.6, true},    {0.6, false},    {102.857, true},  {103.4, false},
      {0.0, true},     {0.5, true},     {0.5000001, false}, {89.5, true},  {89.4999, false},
      {90.0, true},    {359.9, true},   {12.357, false}, {12.3571, true},  {13.357, true},
      {13.3570004, false}, {39.071, false}, {39.0709, true}, {64.7857, false},
      {64.7856, true}, {76.642857, true}, {std::nextafter(76.642857, 0.0), false},
      {77.642857, true}, {std::nextafter(77.642857, 90.0), false},
      {180 + 51.42857, true}, {270 + 25.714, true}, {270 + 20.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(in_critical_degree(c.longitude), c.critical) << std::setprecision(17) << c.longitude;
}

TEST(AfterReportCriticalDegrees, QuarterReducesBySubtraction) {
  EXPECT_DOUBLE_EQ(quarter_position(90.2), 90.2 - 90);
  EXPECT_DOUBLE_EQ(quarter_position(359.5), 89.5);
  EXPECT_DOUBLE_EQ(quarter_position(45.0), 45.0);
}

// Only the Sun, the planets and the Moon are looked at, in point order, each with its label.
TEST(AfterReportCriticalDegrees, LineOnFileStartsWithPrinterSetUp) {
  AfterReportRun run("D");
  run.chart.point_longitude[MOON] = 90.2;
  run.chart.point_longitude[MERCURY] = 102.857;
  run.chart.point_longitude[NORTH_NODE] = 0.2;       // not among the points listed
  run.chart.point_longitude[ASCENDANT_POINT] = 90.0;  // nor this one
  Report report = run.report();
  write_critical_degrees(report);
  EXPECT_EQ(run.bytes, "\x12\x1bMIn Critical Degrees:  MERCURY MOON \r\n\r\n");
  EXPECT_EQ(run.waits(), 0);
}

TEST(AfterReportCriticalDegrees, NoPointGivesTheHeadingOnly) {
  AfterReportRun run("P");
  run.chart.options[18] = 20;
  run.chart.options[20] = 80;
  Report report = run.report();
  write_critical_degrees(report);
  EXPECT_EQ(run.bytes, "\x14\x1bPIn Critical Degrees:  \r\n\r\n");
}

// On the console: no printer bytes, the screen cleared first, colour 12 or 7 by the display.
TEST(AfterReportCriticalDegrees, ConsoleClearsAndColours) {
  for (const AdapterMode adapter : {AdapterMode::kColour640x350, AdapterMode::kTwoColour640x200,
                                    AdapterMode::kMono720x348, AdapterMode::kNone}) {
    AfterReportRun run("S");
    run.chart.adapter_mode = adapter;
    run.chart.point_longitude[SUN] = 89.6;
    run.screen.locate(20, 1);
    run.screen.write("left over from the report");
    Report report = run.report();
    write_critical_degrees(report);
    EXPECT_EQ(row(run.screen, 1), "In Critical Degrees:  SUN") << adapter;
    EXPECT_EQ(row(run.screen, 20), "") << adapter;
    EXPECT_EQ(run.screen.cursor_row(), 3);
    const int colour =
        (adapter == AdapterMode::kMono720x348 || adapter == AdapterMode::kNone) ? 7 : 12;
    EXPECT_EQ(run.screen.cell(1, 1).colour, colour) << adapter;
    EXPECT_EQ(run.screen.cell(1, 23).colour, colour) << adapter;
  }
}

// The disk route leaves the console alone: the disk notice stays.
TEST(AfterReportCriticalDegrees, DiskRouteKeepsTheScreen) {
  AfterReportRun run("D");
  run.screen.locate(5, 21);
  run.screen.write("I am printing to disk file 'X'");
  Report report = run.report();
  write_critical_degrees(report);
  EXPECT_EQ(row(run.screen, 5), std::string(20, ' ') + "I am printing to disk file 'X'");
}

}  // namespace
}  // namespace zenqaro::testing::after_report
