// The Moon's aspects by sign: the degree order, the From and To lists with four entries a line,
// "VOID OF COURSE" and the page eject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/moon_aspects.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

using Lines = std::vector<std::string>;

// Every point at its own degree within the sign (Sun at 10, each next planet a degree and a sign
// later), so that the degree order is plain. Saturn and Mercury stand quincunx and semi-sextile
// to a Moon in Aries.
void fill_moon_chart(ChartState& chart, double moon) {
  chart.point_longitude = {0,     10.0,  41.0,  72.0,  103.0, 134.0, 165.0, 256.0,
                           287.0, 318.0, moon,  19.0,  199.0, 20.0,  21.0,  0};
}

Lines moon_aspect_lines(double moon) {
  Section2Run run("D");
  fill_moon_chart(run.chart, moon);
  Report report = run.report();
  write_moon_aspects(report, sorted_degree_order(run.chart));
  return run.lines();
}

const std::string kFirstFour = "CONJUNCT SUN  SEXTILE VENUS  SQUARE MARS  TRINE JUPITER  ";
const std::string kNextFour = "TRINE URANUS  SQUARE NEPTUNE  SEXTILE PLUTO  CONJUNCT PART F.  ";

TEST(Section2MoonAspects, MoonFirstInDegreeOrderHasEverythingToCome) {
  EXPECT_EQ(moon_aspect_lines(0.5),
            (Lines{"", "", "Moon's Aspects - ", "From - ", "To   - " + kFirstFour,
                   "       " + kNextFour, "       ", "\f"}));
}

TEST(Section2MoonAspects, MoonLastInDegreeOrderIsVoidOfCourse) {
  EXPECT_EQ(moon_aspect_lines(29.5),
            (Lines{"", "", "Moon's Aspects - ", "From - " + kFirstFour, "       " + kNextFour,
                   "       ", "To   - VOID OF COURSE", "\f"}));
}

TEST(Section2MoonAspects, MoonBetweenSplitsTheLists) {
  EXPECT_EQ(moon_aspect_lines(13.5),
            (Lines{"", "", "Moon's Aspects - ",
                   "From - CONJUNCT SUN  SEXTILE VENUS  SQUARE MARS  ",
                   "To   - TRINE JUPITER  TRINE URANUS  SQUARE NEPTUNE  SEXTILE PLUTO  ",
                   "       CONJUNCT PART F.  ", "\f"}));
}

// Equal degrees are swapped: the Moon, listed after the Sun, comes before it.
TEST(Section2MoonAspects, EqualDegreesAreSwapped) {
  ChartState chart;
  reset(chart);
  fill_moon_chart(chart, 70.0);  // 10 Gemini, the Sun's degree
  const DegreeOrder order = sorted_degree_order(chart);
  EXPECT_EQ(order[0].point, MOON);
  EXPECT_EQ(order[1].point, SUN);
  EXPECT_DOUBLE_EQ(order[0].degree, 10.0);
}

// On the console the verdict is light red after the To heading, the section pauses before the
// page eject, and the eject clears the window.
TEST(Section2MoonAspects, ConsoleVerdictColourAndPause) {
  Section2Run run("S");
  fill_moon_chart(run.chart, 29.5);
  Report report = run.report();
  write_moon_aspects(report, sorted_degree_order(run.chart));
  ASSERT_EQ(run.waits(), 1);
  const TextScreen& shown = run.front_end.screens_at_wait[0];
  int verdict_row = 0;
  for (int r = 1; r <= TextScreen::kRows; ++r)
    if (row(shown, r) == "To   - VOID OF COURSE") verdict_row = r;
  ASSERT_NE(verdict_row, 0);
  EXPECT_EQ(shown.cell(verdict_row, 1).colour, 11);
  for (int c = 8; c <= 21; ++c) EXPECT_EQ(shown.cell(verdict_row, c).colour, 12) << c;
  EXPECT_EQ(shown.cell(verdict_row - 4, 1).colour, 15);  // the heading
  EXPECT_EQ(row(shown, verdict_row - 4), "Moon's Aspects -");
  EXPECT_EQ(run.screen.text().find_first_not_of("\n"), std::string::npos);  // cleared
}

}  // namespace
}  // namespace zenqaro::testing::section_2
