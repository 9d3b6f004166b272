/*
 * Checks the mirror-point arithmetic and the antiscia section on the paper routes and on the
 * console. The section tests start from the fixture's quiet chart, which yields no conjunction,
 * and move just the points they need before calling write_antiscia. Paper output is read from
 * run.bytes, while console output is read from the screen saved at the key wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "after_report_fixture.h"
#include "report/antiscia.h"

namespace zenqaro::testing::after_report {
namespace {

// The expected values follow 180 - longitude for the antiscion and 360 - longitude for the
// contrantiscion, both brought into 0 up to but not including 360. For 275 that gives -95, so 265,
// and 85.
struct MirrorCase {
  double longitude, antiscion, contrantiscion;
};

TEST(AfterReportAntiscia, AntiscionAndContrantiscion) {
  const MirrorCase cases[] = {
      {10.0, 170.0, 350.0},   // 10 ARI -> 20 VIR, 20 PIS
      {89.5, 90.5, 270.5},    // 29.5 GEM -> 0.5 CAN
      {0.0, 180.0, 0.0},      // 0 ARI -> 0 LIB
      {180.0, 0.0, 180.0},    // 0 LIB -> 0 ARI, never 360
      {180.3, 359.7, 179.7},
      {359.75, 180.25, 0.25},
      {135.0, 45.0, 225.0},   // 15 LEO -> 15 TAU
      {275.0, 265.0, 85.0},   // 5 CAP -> 25 SAG
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(antiscion(c.longitude), c.antiscion, 1e-9) << c.longitude;
    EXPECT_NEAR(contrantiscion(c.longitude), c.contrantiscion, 1e-9) << c.longitude;
  }
  // Mirroring twice must return the same sign. Signs 1 to 6 pair to a sum of 7 and signs 7 to 12
  // to a sum of 19, as 9 with 10.
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(mirror_sign(mirror_sign(s)), s);
  EXPECT_EQ(mirror_sign(1), 6);
  EXPECT_EQ(mirror_sign(7), 12);
  EXPECT_EQ(mirror_sign(9), 10);
}

// Returns just the conjunction lines, and checks on the way that the empty line after the table is
// in its place.
std::vector<std::string> lines_after_table(const std::string& bytes) {
  const std::vector<std::string> lines = paper_lines(bytes);
  // Heading, 14 rows, the empty line.
  EXPECT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[15], "");
  return {lines.begin() + 16, lines.end()};
}

TEST(AfterReportAntiscia, TableOnPaper) {
  AfterReportRun run("D");
  run.chart.point_longitude[SUN] = 10.0;
  run.chart.point_longitude[MOON] = 89.5;
  run.chart.point_longitude[SOUTH_NODE] = 200.0;
  Report report = run.report();
  write_antiscia(report);
  const std::vector<std::string> lines = paper_lines(run.bytes);
  // Sixteen lines are the table and its empty line alone, so these positions make no conjunction.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "Planet name     Degree      Antiscion   Contrantiscion");
  EXPECT_EQ(lines[1], "SUN           10 ARI  0     20 VIR  0     20 PIS  0");
  // The last figure is minutes: 89.5 is 29 GEM 30, its antiscion 90.5 is 0 CAN 30 and its
  // contrantiscion 270.5 is 0 CAP 30.
  EXPECT_EQ(lines[10], "MOON          29 GEM 30      0 CAN 30      0 CAP 30");
  EXPECT_EQ(lines[11].substr(0, 10), "NORTH NODE");  // no row for the south node
  EXPECT_EQ(lines[12].substr(0, 10), "PART OF F.");
  EXPECT_EQ(lines[14].substr(0, 10), "MIDHEAVEN ");
  EXPECT_EQ(run.waits(), 0);
}

// Sun 0.2 and Mars 180.3 (antiscion 359.7): 0.5 apart across 0 ARI. Venus 8.0 and the Moon
// 352.3 (contrantiscion 7.7). Each pair is found once, from its lower-numbered point.
TEST(AfterReportAntiscia, ConjunctionsAcrossAriesAndTheirOrder) {
  AfterReportRun run("P");
  run.chart.point_longitude[SUN] = 0.2;
  // The pair also matches the other way round, as the Sun's antiscion 179.8 is 0.5 from Mars, yet
  // just one line is expected.
  run.chart.point_longitude[MARS] = 180.3;
  run.chart.point_longitude[VENUS] = 8.0;
  run.chart.point_longitude[MOON] = 352.3;
  Report report = run.report();
  write_antiscia(report);
  EXPECT_EQ(lines_after_table(run.bytes),
            (std::vector<std::string>{"SUN        conjunct antiscion of MARS      ",
                                      "VENUS      conjunct contrantiscion of MOON      "}));
}

// Exactly one degree counts; the south node never takes part.
TEST(AfterReportAntiscia, OneDegreeAndTheSouthNode) {
  AfterReportRun run("D");
  run.chart.point_longitude[MERCURY] = 100.0;
  run.chart.point_longitude[URANUS] = 79.0;     // antiscion 101: exactly 1 from Mercury
  run.chart.point_longitude[JUPITER] = 250.0;
  run.chart.point_longitude[NEPTUNE] = 291.01;  // antiscion 248.99: 1.01 from Jupiter
  // Its antiscion is exactly 100, Mercury's place, so taking it into account would add a second
  // line.
  run.chart.point_longitude[SOUTH_NODE] = 80.0;  // would mirror Mercury
  Report report = run.report();
  write_antiscia(report);
  EXPECT_EQ(lines_after_table(run.bytes),
            (std::vector<std::string>{"MERCURY    conjunct antiscion of URANUS    "}));
}

TEST(AfterReportAntiscia, ConsoleLineWithoutConjunctionStays) {
  AfterReportRun run("S", "k");
  Report report = run.report();
  write_antiscia(report);
  // Must stop the test when no wait happened, because the next line reads the first saved screen.
  ASSERT_EQ(run.waits(), 1);
  const TextScreen& at_wait = run.front_end.screens_at_wait[0];
  EXPECT_EQ(row(at_wait, 16), "");
  EXPECT_EQ(row(at_wait, 17), "No significant antiscions");
  EXPECT_EQ(at_wait.cell(17, 1).colour, 11);
  // The cursor is back at the start of the message's own row, so whatever is written next goes
  // over it.
  EXPECT_EQ(at_wait.cursor_row(), 17);
  EXPECT_EQ(at_wait.cursor_column(), 1);
  EXPECT_EQ(run.screen.bell_count(), 1);

  // Table colours: heading 11, name 10, degree 14, antiscion 13, contrantiscion 15.
  EXPECT_EQ(at_wait.cell(1, 1).colour, 11);
  EXPECT_EQ(at_wait.cell(2, 1).colour, 10);
  // Columns 15, 29 and 43 are where the three position fields of a table row begin.
  EXPECT_EQ(at_wait.cell(2, 15).colour, 14);
  EXPECT_EQ(at_wait.cell(2, 29).colour, 13);
  EXPECT_EQ(at_wait.cell(2, 43).colour, 15);
}

TEST(AfterReportAntiscia, ConjunctionLinesCoverTheConsoleLine) {
  AfterReportRun run("S", "k");
  run.chart.point_longitude[SUN] = 0.2;
  run.chart.point_longitude[MARS] = 180.3;
  run.chart.point_longitude[VENUS] = 8.0;
  run.chart.point_longitude[MOON] = 352.3;
  Report report = run.report();
  write_antiscia(report);
  ASSERT_EQ(run.waits(), 1);
  const TextScreen& at_wait = run.front_end.screens_at_wait[0];
  EXPECT_EQ(row(at_wait, 17), "SUN        conjunct antiscion of MARS");
  EXPECT_EQ(row(at_wait, 18), "VENUS      conjunct contrantiscion of MOON");
  // Row 17 now holds a conjunction line, which is longer than the message and leaves none of it
  // showing. A result of 0 means that no row has the text.
  EXPECT_EQ(row_with(at_wait, "No significant"), 0);
  EXPECT_EQ(at_wait.cell(17, 1).colour, 11);
  // The colour tells the two kinds apart: 11 for an antiscion line, 12 for a contrantiscion line.
  EXPECT_EQ(at_wait.cell(18, 1).colour, 12);
}

TEST(AfterReportAntiscia, PaperNeverGetsTheConsoleLine) {
  // Both paper routes run on the quiet chart, the very case in which the console shows the
  // message.
  for (const char* route : {"P", "D"}) {
    AfterReportRun run(route);
    Report report = run.report();
    write_antiscia(report);
    EXPECT_EQ(run.bytes.find("No significant"), std::string::npos) << route;
    EXPECT_EQ(lines_after_table(run.bytes), std::vector<std::string>{}) << route;
    EXPECT_EQ(row_with(run.screen, "No significant"), 0) << route;
  }
}

}  // namespace
}  // namespace zenqaro::testing::after_report
