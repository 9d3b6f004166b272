// The essential dignity table: rulers by sign, exaltation, triplicity, term and face, the
// own-dignity marks and points, the house points, and the heading on console and paper.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "report/dignity_table.h"
#include "report/essential_dignities.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

TEST(Section1DignityTable, TermAndFaceBoundariesBelongToTheLaterOne) {
  const struct {
    double longitude;
    int term, face;
  } cases[] = {
      {0, JUPITER, MARS},          {5.999, JUPITER, MARS},     {6, VENUS, MARS},
      {9.999, VENUS, MARS},        {10, VENUS, SUN},           {29.999, SATURN, VENUS},
      {30, VENUS, MERCURY},        {69.999, JUPITER, JUPITER}, {70, JUPITER, MARS},
      {225, VENUS, SUN},           {210, MARS, MARS},          {359.999, SATURN, MARS},
      {127, MERCURY, SATURN},      {343, JUPITER, JUPITER},    {266, MARS, SATURN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.longitude);
    EXPECT_EQ(term_ruler(c.longitude), c.term);
    EXPECT_EQ(face_ruler(c.longitude), c.face);
  }
  // The sixty terms are one chain: every sign's terms cover exactly its 30 degrees, five terms
  // of whole degrees, one for each of the five planets. Walked degree by degree, a term that
  // runs over the sign's end (a sixth term, or a planet twice) shows.
  const std::set<int> kFivePlanets = {MERCURY, VENUS, MARS, JUPITER, SATURN};
  for (int s = 1; s <= 12; ++s) {
    SCOPED_TRACE(s);
    std::vector<int> rulers;
    for (int degree = 0; degree < 30; ++degree) {
      const double start = 30.0 * (s - 1) + degree;
      const int ruler = term_ruler(start + 0.5);
      EXPECT_EQ(term_ruler(start), ruler) << "a term ends inside degree " << degree;
      if (rulers.empty() || rulers.back() != ruler) rulers.push_back(ruler);
    }
    EXPECT_EQ(rulers.size(), 5u);
    EXPECT_EQ(std::set<int>(rulers.begin(), rulers.end()), kFivePlanets);
    EXPECT_NE(sign_ruler(s), 0);
  }
  EXPECT_EQ(sign_number(360), 1);
  EXPECT_EQ(sign_number(359.999), 12);
}

// The accidental dignity by house, as a few houses score it and as the houses rank.
TEST(Section1DignityTable, HousePoints) {
  const struct {
    int house, planet, fortune;
  } cases[] = {
      {1, 5, 5},   {10, 5, 5},   // the ascendant's and the midheaven's houses
      {7, 4, 4},   {3, 1, 1},    {9, 2, 2},
      {12, -5, -5},              // the house of sorrows
      {6, -2, -4}, {8, -2, -4},  // sickness and death weigh more on the Part of Fortune
      {0, 0, 0},                 // a point with no house
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.house);
    EXPECT_EQ(house_points(c.house), c.planet);
    EXPECT_EQ(house_points(c.house, kFortuneInSixthOrEighth), c.fortune);
  }
  for (int h = 1; h <= 12; ++h) {
    SCOPED_TRACE(h);
    // The 1st and 10th are the strongest places, the 12th the weakest.
    EXPECT_LE(house_points(h), house_points(1));
    EXPECT_EQ(house_points(h) == 5, h == 1 || h == 10);
    EXPECT_GE(house_points(h), house_points(12));
    // Each angle is stronger than the succedent house that follows it.
    if (h % 3 == 1) {
      EXPECT_GT(house_points(h), house_points(h + 1));
    }
    // Only the 6th and 8th score the Part of Fortune apart from a planet, and lower.
    if (h == 6 || h == 8) {
      EXPECT_LT(house_points(h, kFortuneInSixthOrEighth), house_points(h));
    } else {
      EXPECT_EQ(house_points(h, kFortuneInSixthOrEighth), house_points(h));
    }
  }
}

// A chart where every planet moves at an average pace and, by night, holds no dignity and no
// house, so that a case adds only what it sets up.
void plain_chart(ChartState& chart) {
  const struct {
    int planet;
    double place, motion;
  } planets[] = {{SUN, 100, 0.98},   {MOON, 75, 13.18},   {MERCURY, 45, 1.38}, {VENUS, 100, 1.2},
                 {MARS, 45, 0.515},  {JUPITER, 75, 0.08}, {SATURN, 75, 0.03}};
  for (const auto& p : planets) {
    chart.point_longitude[p.planet] = p.place;
    chart.next_day_longitude[p.planet] = p.place + p.motion;
  }
  chart.point_longitude[PART_OF_FORTUNE] = 75;
}

// The paper line of the table's row that starts with `label`.
std::string row_line(const std::string& bytes, const std::string& label) {
  for (const std::string& line : paper_lines(bytes))
    if (line.compare(0, label.size() + 1, label + " ") == 0) return line;
  return "(no row " + label + ")";
}

TEST(Section1DignityTable, MarsAt15ScorpioByNightOnPaper) {
  Section1Run run("D");
  plain_chart(run.chart);
  run.chart.point_longitude[MARS] = 225;
  run.chart.next_day_longitude[MARS] = 225.515;
  run.chart.point_longitude[SUN] = 0;  // Mars 135 degrees behind: oriental
  run.chart.place_in_house(SUN, 1);  // the Sun below the horizon
  Report report = run.report();
  write_dignity_table(report);
  //                                 11        21        31        41        51        61
  EXPECT_EQ(row_line(run.bytes, "MARS"), "MARS      MARS*       ---     MARS*     VENUS     SUN"
                                         "       AVG.      0 D 31M   ORIENTAL");
  // Sign 5 and triplicity 3; direct +4, average pace 0, oriental +2; no house.
  EXPECT_EQ(report.tally.points(MARS), 8 + 4 + 2);
  EXPECT_TRUE(report.tally.has_dignity(MARS));
}

TEST(Section1DignityTable, SunAt19AriesByDayOnTheConsole) {
  Section1Run run("S");
  plain_chart(run.chart);
  run.chart.point_longitude[SUN] = 19;
  run.chart.next_day_longitude[SUN] = 19.98;
  run.chart.place_in_house(SUN, 10);
  run.chart.place_in_house_orb(SUN, 10);
  Report report = run.report();
  write_dignity_table(report);
  const TextScreen& s = run.screen;
  // Heading, underline, then the Sun's row: the heading fills the 80 columns exactly.
  EXPECT_EQ(s.row_text(1), "Planet    Sign      Exlt.     Trip.     Term      Face      "
                           "Speed     Pos to Sun");
  EXPECT_EQ(row(s, 2), "------    ----      -----     -----     ----      ----      "
                       "-----     ----------");
  EXPECT_EQ(row(s, 3), "SUN       MARS      SUN       SUN       MERCURY   SUN       AVG.");
  const struct {
    int column, colour;
  } cells[] = {{1, 9}, {11, 11}, {21, 14}, {31, 14}, {41, 11}, {51, 14}, {61, 11}};
  for (const auto& c : cells) EXPECT_EQ(s.cell(3, c.column).colour, c.colour) << c.column;
  EXPECT_EQ(s.cell(1, 1).colour, 15);
  EXPECT_EQ(s.cell(2, 1).colour, 12);
  // Exaltation 4, triplicity 3, face 1; the 10th house 5; the Sun gets no points for its
  // direct motion and none at an average pace.
  EXPECT_EQ(report.tally.points(SUN), 4 + 3 + 1 + 5);
  // No "*" on the console.
  EXPECT_EQ(s.text().find('*'), std::string::npos);
}

TEST(Section1DignityTable, NoExaltationTakesTheColourOfTheSignCell) {
  Section1Run run("S");
  plain_chart(run.chart);
  run.chart.point_longitude[MARS] = 225;  // own sign: highlighted, so "  ---" is too
  run.chart.point_longitude[MOON] = 225;  // Mars's sign, not the Moon's: "  ---" in 11
  run.chart.next_day_longitude[MARS] = 225.515;
  run.chart.next_day_longitude[MOON] = 238.18;
  Report report = run.report();
  write_dignity_table(report);
  const int moon_row = 4, mars_row = 7;
  ASSERT_EQ(row(run.screen, moon_row).substr(0, 25), "MOON      MARS        ---");
  ASSERT_EQ(row(run.screen, mars_row).substr(0, 25), "MARS      MARS        ---");
  EXPECT_EQ(run.screen.cell(moon_row, 23).colour, 11);
  EXPECT_EQ(run.screen.cell(mars_row, 23).colour, 14);
}

TEST(Section1DignityTable, PartOfFortuneRowNeverHighlightsButTakesHousePoints) {
  Section1Run run("D");
  plain_chart(run.chart);
  run.chart.point_longitude[PART_OF_FORTUNE] = 130;  // 10 Leo: Sun's sign, a Mercury term
  run.chart.place_in_house_orb(PART_OF_FORTUNE, 11);
  Report report = run.report();
  write_dignity_table(report);
  const std::string line = row_line(run.bytes, "PART");
  EXPECT_EQ(line.substr(0, 60), "PART F.   SUN         ---     JUPITER   MERCURY   JUPITER   ");
  EXPECT_EQ(line.find('*'), std::string::npos);
  EXPECT_EQ(report.tally.points(PART_OF_FORTUNE), 4);
  for (int p = 1; p <= 10; ++p) EXPECT_FALSE(report.tally.has_dignity(p)) << p;
}

TEST(Section1DignityTable, HeadingOnPaperMovesTheLastColumnTo81) {
  Section1Run run("P");
  plain_chart(run.chart);
  run.chart.adapter_mode = AdapterMode::kMono720x348;
  Report report = run.report();
  write_dignity_table(report);
  const auto lines = paper_lines(run.bytes);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Planet    Sign      Exlt.     Trip.     Term      Face      Speed     "
                      "          Pos to Sun");
  EXPECT_EQ(lines[1].substr(60), "-----               ----------");
  EXPECT_EQ(lines[0].find("Pos to Sun"), 80u);
  // The table writes no colour bytes: only printable characters between the line ends.
  for (const std::string& line : lines)
    for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 32) << line;
}

}  // namespace
}  // namespace zenqaro::testing::section_1
