// The opening steps of the report on each route, the pause at the end of section 1, and the
// strength points after the whole section for one chart, worked by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/basic_math.h"
#include "report/report_start.h"
#include "report/chart_and_dignities.h"
#include "section_1_charts.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// Runs section 1 of the report, or one step of it, on each route and checks what reached the
// screen, the byte stream and the points tally. A Section1Run is built for a route letter, "S" for
// the console, "D" for a disk file and "P" for the printer, and holds the chart, screen and bytes
// that its Report works on. Chart, file name and leftover screen text go in before the report
// writes; results are read afterwards from the run or from report.tally.
TEST(Section1Framework, DiskNoticeInUpperCaseStaysOnTheScreen) {
  Section1Run run("D");
  fill_chart(run.chart, kSydney);
  run.file_name = "c:\\charts\\ring.txt";
  run.screen.write("left over from the menu");
  Report report = run.report();
  write_chart_and_dignities(report);
  EXPECT_EQ(row(run.screen, 1), "");
  // The 20 blanks put the notice at column 21. Cells count from 1, so the two colour checks below
  // look at its first and its last character.
  EXPECT_EQ(row(run.screen, 5),
            std::string(20, ' ') + "I am printing to disk file 'C:\\CHARTS\\RING.TXT'");
  EXPECT_EQ(run.screen.cell(5, 21).colour, 26);
  EXPECT_EQ(run.screen.cell(5, static_cast<int>(row(run.screen, 5).size())).colour, 26);
  EXPECT_EQ(run.waits(), 0) << "no pause on paper";
  // The question is the file's first line; the file holds no colour bytes.
  EXPECT_EQ(run.bytes.substr(0, 24), "Where is my lost ring?\r\n");
  for (char c : run.bytes) {
    // Where char is signed, a byte above 127 would be negative and fail b >= 32, so it is taken as
    // unsigned first.
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 32 || b == 13 || b == 10) << static_cast<int>(b);
  }
}

TEST(Section1Framework, PrinterRouteLeavesTheCursorInTheMiddleOfTheScreen) {
  Section1Run run("P");
  fill_chart(run.chart, kSydney);
  Report report = run.report();
  start_report(report);
  EXPECT_EQ(run.screen.cursor_row(), 12);
  EXPECT_EQ(run.screen.cursor_column(), 30);
  EXPECT_EQ(run.screen.text(), std::string(25, '\n'));
  EXPECT_EQ(run.screen.colour(), 15);
}

TEST(Section1Framework, ConsoleStartsOnAClearScreenAndPausesOnceAtTheEnd) {
  Section1Run run("S");
  fill_chart(run.chart, kNewYork);
  run.screen.write("left over from the menu");
  Report report = run.report();
  write_chart_and_dignities(report);
  // This check must stop the test when it fails, because the snapshot at index 0 exists only after
  // a wait.
  ASSERT_EQ(run.waits(), 1);
  EXPECT_EQ(run.screen.bell_count(), 1);
  const TextScreen& at_pause = run.front_end.screens_at_wait[0];
  EXPECT_EQ(row(at_pause, 1), "Will I get the job?");
  EXPECT_EQ(at_pause.cell(1, 1).colour, 15);
  // Saturn is in its own sign in this chart, so there is a dignity to mark; the star for it
  // belongs to paper alone.
  EXPECT_EQ(at_pause.text().find('*'), std::string::npos);
}

TEST(Section1Framework, PrecessionAndPointScoreReset) {
  Section1Run run("D");
  fill_chart(run.chart, kTromso);
  Report report = run.report();
  // Every point starts at 99, so a zero afterwards can only come from the reset in start_report.
  for (int p = 1; p <= 15; ++p) report.score(p, 99);
  start_report(report);
  EXPECT_DOUBLE_EQ(report.precession_correction, (2001 - 1990) * sp(50.23) / 3600);
  for (int p = 1; p <= 15; ++p) EXPECT_EQ(report.tally.points(p), 0) << p;
}

// The strength points of the New York chart after section 1, worked by hand from its places
// (a night chart: the Sun is in the 6th house). Houses are those with the 5 degree allowance.
TEST(Section1Framework, PointScoreAfterSection1) {
  struct Rule {
    int point;
    const char* why;
    double points;
  };
  // The entries of a point add up: Mercury gets -2 - 5 - 2 - 5 - 5 - 4 + 5 = -18 and Saturn 5 + 3
  // + 4 + 2 + 2 = 16.
  const Rule rules[] = {
      {SUN, "6th house", -2},                  {SUN, "fast", 2},
      {SUN, "peregrine", -5},
      {MOON, "11th house", 4},                 {MOON, "fast", 2},
      {MOON, "occidental", 2},                 {MOON, "peregrine", -5},
      {MERCURY, "6th house", -2},              {MERCURY, "retrograde", -5},
      {MERCURY, "oriental", -2},               {MERCURY, "peregrine", -5},
      {MERCURY, "detriment in Pisces", -5},    {MERCURY, "fall in Pisces", -4},
      {MERCURY, "reception with Jupiter", 5},
      {VENUS, "5th house", 3},                 {VENUS, "direct", 4},
      {VENUS, "fast", 2},                      {VENUS, "oriental", -2},
      {VENUS, "peregrine", -5},
      {MARS, "5th house", 3},                  {MARS, "direct", 4},
      {MARS, "oriental", 2},                   {MARS, "peregrine", -5},
      {JUPITER, "12th house by the allowance", -5}, {JUPITER, "retrograde", -5},
      {JUPITER, "occidental", -2},             {JUPITER, "peregrine", -5},
      {JUPITER, "detriment in Virgo", -5},     {JUPITER, "reception with Mercury", 5},
      {SATURN, "own sign", 5},                 {SATURN, "5th house by the allowance", 3},
      {SATURN, "direct", 4},                   {SATURN, "fast", 2},
      {SATURN, "oriental", 2},
      {PART_OF_FORTUNE, "6th house", -2},
  };
  std::map<int, double> expected;
  for (const Rule& r : rules) expected[r.point] += r.points;

  Section1Run run("D");
  fill_chart(run.chart, kNewYork);
  Report report = run.report();
  write_chart_and_dignities(report);
  for (int p = 1; p <= 15; ++p) {
    const auto it = expected.find(p);
    EXPECT_EQ(report.tally.points(p), it == expected.end() ? 0 : it->second) << p;
  }
  EXPECT_TRUE(report.tally.has_dignity(SATURN));
  for (int p : {SUN, MOON, MERCURY, VENUS, MARS, JUPITER}) EXPECT_FALSE(report.tally.has_dignity(p));
}

// Own-dignity marking: colour 14 on the console, "*" after the name on paper; the colour the
// caller asks for afterwards.
TEST(Section1Framework, RulerMarking) {
  for (const char* route : {"S", "D"}) {
    SCOPED_TRACE(route);
    Section1Run run(route);
    Report report = run.report();
    report.colour(11);
    // MARS fills columns 1 to 4 and SUN starts at column 5, so the cell checks below show that
    // colour 14 ends with the marked name.
    report.write_ruler("MARS", true, 11);
    report.write_ruler("SUN", false, 11);
    // Holds on both routes: the colour is set on the screen even when the text goes to the file,
    // whose bytes have none.
    EXPECT_EQ(run.screen.colour(), 11);
    if (run.route().on_paper()) {
      EXPECT_EQ(run.bytes, "MARS*SUN");
    } else {
      EXPECT_EQ(row(run.screen, 1), "MARSSUN");
      EXPECT_EQ(run.screen.cell(1, 1).colour, 14);
      EXPECT_EQ(run.screen.cell(1, 5).colour, 11);
    }
  }
}

TEST(Section1Framework, PositionText) {
  Section1Run run("D");
  Report report = run.report();
  report.write_position(15.5);
  report.out.write("|");
  // 120.05 is 0 degrees and 3 minutes into the fifth sign. The nearest double lies just under
  // 120.05, so cutting (120.05 - 120) * 60 in plain double arithmetic would give 2.
  report.write_position(120.05);
  report.out.write("|");
  // 29.9999 degrees into the last sign is 59.994 minutes, which must stay 59 and not become 60 or
  // run on into Aries.
  report.write_position(359.9999);
  EXPECT_EQ(run.bytes, "15 ARI 30| 0 LEO  3|29 PIS 59");
}

// Print zones every 14 columns: five on the console's 80 columns, nine on paper's 132.
TEST(Section1Framework, PrintZones) {
  for (const char* route : {"S", "D"}) {
    SCOPED_TRACE(route);
    Section1Run run(route);
    Report report = run.report();
    std::vector<int> starts;
    for (int entry = 0; entry < 12; ++entry) {
      starts.push_back(run.channel->column());
      report.out.write("x");
      report.next_print_zone();
    }
    // A zone is used only if all its 14 columns fit: one at 71 would end at column 84, past 80,
    // and on paper one at 127 would end at 140, past 132. Twelve entries therefore wrap twice here
    // and once on paper.
    const std::vector<int> console{1, 15, 29, 43, 57, 1, 15, 29, 43, 57, 1, 15};
    const std::vector<int> paper{1, 15, 29, 43, 57, 71, 85, 99, 113, 1, 15, 29};
    EXPECT_EQ(starts, run.route().on_paper() ? paper : console);
  }
}

TEST(Section1Framework, PauseOnlyOnTheConsole) {
  Section1Run console("S"), paper("P");
  Report console_report = console.report();
  Report paper_report = paper.report();
  console_report.pause();
  paper_report.pause();
  EXPECT_EQ(console.waits(), 1);
  EXPECT_EQ(console.screen.bell_count(), 1);
  EXPECT_EQ(paper.waits(), 0);
  EXPECT_EQ(paper.screen.bell_count(), 0);
}

}  // namespace
}  // namespace zenqaro::testing::section_1
