// The speed and position-to-the-Sun cells: speed limits, the station rule, motion across
// 0 Aries, the daily motion on paper, and the points they give.
#include <gtest/gtest.h>

#include <string>

#include "report/dignity_table.h"
#include "report/motion_cells.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// Checks the speed words and the daily motion as plain functions of numbers, then whole cells
// written through a report. For the cells, a planet's longitude today and a day later and the
// Sun's place go into the chart, derive_houses_and_marks runs on them, and write_motion_cells then
// writes the text and adds the points to the tally. The chart must be complete before the derive
// step, and that step must come before the write.
TEST(Section1MotionCells, SpeedLimits) {
  const struct {
    int planet;
    double motion;
    const char* speed;
  } cases[] = {
      {SUN, 0.99166667, "FAST"},   {SUN, 0.975, "SLOW"},      {SUN, 0.98, "AVG."},
      {SUN, 0.99166666, "AVG."},   {MERCURY, 1.375, "SLOW"},  {MERCURY, 1.38, "AVG."},
      {MERCURY, 1.39166667, "FAST"}, {VENUS, 1.19166667, "SLOW"}, {VENUS, 1.2, "AVG."},
      {VENUS, 1.20833333, "FAST"}, {MARS, 0.50833333, "SLOW"}, {MARS, 0.515, "AVG."},
      // The limit 0.525 is held in single precision (0.52499997...).
      {MARS, 0.52499999, "FAST"},  {JUPITER, 0.075, "SLOW"},  {JUPITER, 0.0917, "FAST"},
      {JUPITER, 0.08, "AVG."},     {SATURN, 0.025, "SLOW"},   {SATURN, 0.03, "AVG."},
      {SATURN, 0.0417, "FAST"},    {MOON, 13.175, "SLOW"},    {MOON, 13.18, "AVG."},
      {MOON, 13.19166667, "FAST"}, {MOON, 15.1, "FAST"},
      // Below 30 seconds of arc a day; the limit is single precision (0.00833333004...).
      {SATURN, 0.00833333002, "STATION"}, {SATURN, 0.00833334, "SLOW"}, {SUN, 0, "STATION"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(speed_class(c.planet, c.motion), c.speed) << c.planet << " " << c.motion;
}

TEST(Section1MotionCells, DailyMotionTakesTheShortWayRound) {
  // The plain difference is 359.70, more than half a circle, so the motion is 360 - 359.70 = 0.30.
  // The result has no sign: the planet moves backwards here, as it does from 100 to 99.5 below.
  EXPECT_NEAR(daily_motion(0.20, 359.90), 0.30, 1e-9);
  EXPECT_NEAR(daily_motion(359.5, 12.7), 13.2, 1e-9);
  EXPECT_NEAR(daily_motion(100, 99.5), 0.5, 1e-12);
  EXPECT_EQ(daily_motion(10, 190), 180);
}

struct CellCase {
  const char* what;
  int planet;
  double longitude, next_day, sun;
  bool on_paper;
  const char* cells;  // from column 61 to the line end
  // Direct gives 4 and retrograde takes 5, but the Sun and Moon get nothing for being direct; fast
  // gives 2. Slow takes 2 from the Moon, yet nothing more from a retrograde planet: slow Jupiter
  // has -5 + 2, the 2 being for oriental.
  double points;
};

TEST(Section1MotionCells, CellsAndPoints) {
  // Minutes are rounded and not carried into the degrees: 0.067 a day is 4.02 minutes, shown as
  // 4M, and 0.996 is 59.76, shown as 0 D 60M.
  const CellCase cases[] = {
      {"a direct fast planet on the console", VENUS, 100, 101.25, 70, false,
       "FAST      OCCIDENT", 4 + 2 + 2},
      {"a retrograde slow planet on paper", JUPITER, 100, 99.933, 130, true,
       "SLOW R    0 D  4M   ORIENTAL", -5 + 2},
      {"a retrograde planet at 0.005 a day is stationary and loses only 5", SATURN, 100, 99.995,
       130, true, "STATION R 0 D  0M   ORIENTAL", -5 + 2},
      {"0.9960 a day is 0 degrees and 60 minutes", SUN, 10, 10.996, 10, true,
       "FAST      0 D 60M   ", 2},
      {"the Sun's row ends after the speed cell", SUN, 10, 10.98, 10, false, "AVG.", 0},
      {"the Moon's degrees start one column earlier", MOON, 200, 213.5, 100, true,
       "FAST     13 D 30M   OCCIDENT", 2 + 2},
      {"the waning Moon is oriental and loses 2", MOON, 80, 92, 100, false,
       "SLOW      ORIENTAL", -2 - 2},
      {"a direct Moon across 0 Aries", MOON, 359.5, 12.7, 300, true,
       "FAST     13 D 12M   OCCIDENT", 2 + 2},
      {"a retrograde Mercury across 0 Aries", MERCURY, 0.20, 359.90, 10, true,
       "SLOW R    0 D 18M   ORIENTAL", -5 - 2},
      {"Mars occidental loses 2", MARS, 300, 300.6, 250, false, "FAST      OCCIDENT",
       4 + 2 - 2},
      {"the Sun directly on the planet counts as oriental", MERCURY, 100, 101.38, 100, false,
       "AVG.      ORIENTAL", 4 - 2},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    Section1Run run(c.on_paper ? "D" : "S");
    ChartState& chart = run.chart;
    chart.point_longitude[c.planet] = c.longitude;
    chart.next_day_longitude[c.planet] = c.next_day;
    if (c.planet != SUN) chart.point_longitude[SUN] = c.sun;
    derive_houses_and_marks(chart);
    Report report = run.report();
    // Fills columns 1 to 60, so the cells begin at column 61, which is index 60 in the substr
    // below.
    run.channel->write(std::string(60, ' '));
    write_motion_cells(report, c.planet);
    const std::string line =
        c.on_paper ? paper_lines(run.bytes).at(0) : row(run.screen, 1);
    EXPECT_EQ(line.substr(60), c.cells);
    EXPECT_EQ(report.tally.points(c.planet), c.points);
    if (!c.on_paper) {
      EXPECT_EQ(run.screen.cursor_row(), 2) << "the cells end the line";
    }
  }
}

}  // namespace
}  // namespace zenqaro::testing::section_1
