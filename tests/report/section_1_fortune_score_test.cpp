// The Part of Fortune's score: sign, house, the stars with the precession, the Sun, the nodes
// and the four planets, each at its bounds; and the printed cell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "control/basic_math.h"
#include "report/dignity_table.h"
#include "report/fortune_score.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// The Part at `part` with the Sun 10 degrees on and every other point 30 degrees on: no
// condition of the Sun, the nodes or the planets holds.
void neutral_chart(ChartState& chart, double part) {
  chart.point_longitude[PART_OF_FORTUNE] = part;
  chart.point_longitude[SUN] = mod_360(part + 10);
  for (int p : {VENUS, MARS, JUPITER, SATURN, NORTH_NODE, SOUTH_NODE})
    chart.point_longitude[p] = mod_360(part + 30);
}

struct FortuneCase {
  const char* what;
  double part;
  std::function<void(ChartState&)> change;
  double year;
  double points;
};

TEST(Section1FortuneScore, EachConditionAtItsBounds) {
  const auto at = [](int p, double longitude) {
    return [=](ChartState& c) { c.point_longitude[p] = longitude; };
  };
  const auto none = [](ChartState&) {};
  const auto option_23 = [](double orb) { return [=](ChartState& c) { c.options[23] = orb; }; };
  // Algol's window in 2029 with an orb of 1.1 degrees, its bounds summed left to right: the
  // star, then the precession, then the orb. Summed in another order they differ in the last
  // bit.
  const double algol_2029 = sp(56.03) + precession_since_1990(2029);
  const double algol_low = algol_2029 - 1.1;
  const double algol_high = algol_2029 + 1.1;
  // The Part at 0 Aries gives -5 by sign; the cases add to that.
  const FortuneCase cases[] = {
      {"0 Aries alone", 0, none, 1990, -5},
      {"Sun exactly 17 away: neither", 0, at(SUN, 17), 1990, -5},
      {"Sun more than 17 away", 0, at(SUN, 17.01), 1990, 0},
      {"Sun 17 minutes away is combust", 0, at(SUN, 0.28333333), 1990, -10},
      {"Sun 16 minutes away is not", 0, at(SUN, 16.0 / 60), 1990, -5},
      {"Sun 8 away is combust", 0, at(SUN, 8), 1990, -10},
      {"Sun 8.01 away is not", 0, at(SUN, 8.01), 1990, -5},
      {"south node within 1.01 (held in single precision)", 0, at(SOUTH_NODE, 1.00999999), 1990,
       -8},
      {"south node at 1.01 lies past the single-precision bound", 0, at(SOUTH_NODE, 1.01), 1990,
       -5},
      {"north node within 1.01", 0, at(NORTH_NODE, 359), 1990, -2},
      {"Mars conjunct at 3.75", 0, at(MARS, 3.75), 1990, -10},
      {"Mars opposite at 176.25", 0, at(MARS, 176.25), 1990, -9},
      {"Mars opposite at 183.75", 0, at(MARS, 183.75), 1990, -9},
      {"Mars square at 86.25", 0, at(MARS, 86.25), 1990, -8},
      {"Mars square at 266.25 (93.75 the other way)", 0, at(MARS, 266.25), 1990, -8},
      {"Mars at 93.76", 0, at(MARS, 93.76), 1990, -5},
      {"Saturn conjunct at 5", 0, at(SATURN, 355), 1990, -10},
      {"Saturn opposite at 175", 0, at(SATURN, 185), 1990, -9},
      {"Saturn square at 95", 0, at(SATURN, 95), 1990, -8},
      {"Saturn at 95.01", 0, at(SATURN, 95.01), 1990, -5},
      {"Venus conjunct at 4", 0, at(VENUS, 4), 1990, 0},
      {"Venus trine at 124", 0, at(VENUS, 124), 1990, -1},
      {"Venus sextile at 56", 0, at(VENUS, 304), 1990, -3},
      {"Venus at 64.01", 0, at(VENUS, 64.01), 1990, -5},
      {"Jupiter conjunct at 6", 0, at(JUPITER, 6), 1990, 0},
      {"Jupiter trine at 114", 0, at(JUPITER, 114), 1990, -1},
      {"Jupiter sextile at 66", 0, at(JUPITER, 66), 1990, -3},
      {"Jupiter 5 after 0 Aries, the Part of Fortune 1 before: 6 apart", 359, at(JUPITER, 5), 1990, 5 + 5},
      {"Algol exactly, option 23 = 0", sp(56.03), option_23(0), 1990, 5 - 4},
      {"56.03 in double precision misses the single-precision star, option 23 = 0", 56.03,
       option_23(0), 1990, 5},
      {"Algol's window, option 23 = 5", 61.02, option_23(5), 1990, 3 - 4},
      {"just past Algol's window", 61.03, option_23(5), 1990, 3},
      {"Algol's window moved on by 36 years of precession", 61.5, option_23(5), 2026, 3 - 4},
      {"Algol's window opens at (56.03 + precession) - option 23", algol_low, option_23(1.1),
       2029, 5 - 4},
      {"Algol's window closes at (56.03 + precession) + option 23", algol_high, option_23(1.1),
       2029, 5 - 4},
      {"just below Algol's window", std::nextafter(algol_low, 0.0), option_23(1.1), 2029, 5},
      {"just above Algol's window", std::nextafter(algol_high, 360.0), option_23(1.1), 2029, 5},
      {"Regulus in 1990", 149, none, 1990, 4 + 6},
      {"Regulus has moved past 149 by 2026", 149, none, 2026, 4},
      {"Regulus in 2026, by then in Virgo", 150.9, none, 2026, 2 + 6},
      {"150.9 lies past Regulus in 1990", 150.9, none, 1990, 2},
      {"Spica at 202.7", 202.7, none, 1990, 4 + 5},
      {"204.7 lies past Spica's single-precision bound", 204.7, none, 1990, 4},
  };
  for (const FortuneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Section1Run run("D");
    neutral_chart(run.chart, c.part);
    c.change(run.chart);
    EXPECT_EQ(fortune_points(run.chart, precession_since_1990(c.year)), c.points);
  }
}

TEST(Section1FortuneScore, SignAndHousePoints) {
  const double sign_points[] = {0, -5, 5, 3, 4, 4, 2, 4, -5, 4, -5, -5, 5};
  const double house_points[] = {0, 5, 3, 1, 4, 3, -4, 4, -4, 2, 5, 4, -5};
  for (int s = 1; s <= 12; ++s) {
    Section1Run run("D");
    neutral_chart(run.chart, 30.0 * (s - 1) + 15);
    EXPECT_EQ(fortune_points(run.chart, 0), sign_points[s]) << "sign " << s;
  }
  for (int h = 1; h <= 12; ++h) {
    Section1Run run("D");
    neutral_chart(run.chart, 0);
    run.chart.place_in_house_orb(PART_OF_FORTUNE, h);
    EXPECT_EQ(fortune_points(run.chart, 0), -5 + house_points[h]) << "house " << h;
  }
}

// The Part in Taurus in a Venus term in the 10th house with the Sun 10 away: 12, written in
// colour 10 from column 73 on the console; a negative score in 12, from 83 on paper.
TEST(Section1FortuneScore, PrintedCell) {
  Section1Run console("S");
  neutral_chart(console.chart, 35);
  console.chart.place_in_house_orb(PART_OF_FORTUNE, 10);
  console.chart.next_day_longitude[MOON] = 13.2;  // a stationary Moon would pass its tab
  Report report = console.report();
  write_dignity_table(report);
  const int part_row = 10;
  ASSERT_EQ(row(console.screen, part_row).substr(0, 7), "PART F.");
  EXPECT_EQ(row(console.screen, part_row).substr(60), std::string(12, ' ') + " 12");
  EXPECT_EQ(console.screen.cell(part_row, 74).colour, 10);

  Section1Run paper("D");
  neutral_chart(paper.chart, 0);
  Report paper_report = paper.report();
  paper.channel->write(std::string(60, ' '));
  write_fortune_score(paper_report, -2);
  EXPECT_EQ(paper_lines(paper.bytes).at(0), std::string(82, ' ') + "-7 ");
  EXPECT_EQ(paper.screen.colour(), 12);
}

}  // namespace
}  // namespace zenqaro::testing::section_1
