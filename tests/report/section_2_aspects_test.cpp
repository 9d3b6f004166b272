// The aspect finder, the motion and side words, and the aspect table's exact-aspect scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/basic_math.h"
#include "report/aspect_table.h"
#include "report/aspects.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

struct FindCase {
  const char* name;
  int p, q;
  double sep;
  int aspect;
  double deviation;
  double shown_orb;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class Section2FindAspect : public ::testing::TestWithParam<FindCase> {};

TEST_P(Section2FindAspect, FindsTheAspectWithTheDefaultHalfOrbs) {
  const FindCase& c = GetParam();
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  const AspectFound found = find_aspect(chart, c.p, c.q, c.sep);
  ASSERT_EQ(found.aspect, c.aspect);
  if (c.aspect == NO_ASPECT) return;
  EXPECT_NEAR(found.deviation, c.deviation, 1e-9);
  EXPECT_DOUBLE_EQ(found.shown_orb, c.shown_orb);
}

const FindCase kFindCases[] = {
    {"SunMarsSquare", SUN, MARS, 96, SQUARE_ASPECT, 6, 6.0},
    {"MercuryVenusSextile", MERCURY, VENUS, 60.3, SEXTILE_ASPECT, 0.3, 0.3},
    {"SunMoonOppositionNarrow", SUN, MOON, 170, OPPOSITION, -10, 10.0},
    {"SunJupiterTrineExact", SUN, JUPITER, 120, TRINE_ASPECT, 0, 0.0},
    // The window bounds are strict: 60 + 12.25 is neither sextile nor square.
    {"SunMarsBetweenWindows", SUN, MARS, 72.25, NO_ASPECT, 0, 0},
    // The rounding constant 0.05 is single precision: 0.35 shows as 0.4, not 0.3.
    {"ShownOrbRoundsUp", SUN, MOON, 0.35, CONJUNCTION, 0.35, 0.4},
    {"ShownOrbTruncates", SUN, MOON, 3.04, CONJUNCTION, 3.04, 3.0},
    // The nodes make conjunctions only, within the other point's half-orb.
    {"NodeSixtyFromSun", NORTH_NODE, SUN, 60, NO_ASPECT, 0, 0},
    {"SunSixtyFromNode", SUN, NORTH_NODE, 60, NO_ASPECT, 0, 0},
    {"NodeConjunctSun", NORTH_NODE, SUN, 8, CONJUNCTION, 8, 8.0},
    {"SouthNodeOnMoon", SOUTH_NODE, MOON, 0, CONJUNCTION, 0, 0.0},
    {"NodesOpposed", NORTH_NODE, SOUTH_NODE, 180, NO_ASPECT, 0, 0},
    // Points without a half-orb take the other's alone; two of them never aspect.
    {"FortuneTrineSun", PART_OF_FORTUNE, SUN, 125, TRINE_ASPECT, 5, 5.0},
    {"FortuneOnAscendant", PART_OF_FORTUNE, ASCENDANT_POINT, 0, NO_ASPECT, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Section2FindAspect, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MotionCase {
  const char* name;
  int r, q;
  double row_longitude, column_longitude;
  bool row_retrograde;
  const char* words;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class Section2MotionWords : public ::testing::TestWithParam<MotionCase> {};

TEST_P(Section2MotionWords, WritesTheFasterPointsWords) {
  const MotionCase& c = GetParam();
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  if (c.row_retrograde) chart.retrograde_marks[c.r - 1] = 'R';
  const double delta = c.row_longitude - c.column_longitude;
  const AspectFound found =
      find_aspect(chart, c.r, c.q, folded_separation(c.row_longitude, c.column_longitude));
  ASSERT_NE(found.aspect, NO_ASPECT);
  EXPECT_EQ(motion_words(chart, c.r, c.q, found.aspect, delta, found.deviation), c.words);
}

const MotionCase kMotionCases[] = {
    {"MoonSaturnPartile", MOON, SATURN, 100.01, 10.00, false, "partile"},
    {"AheadWideApplies", MOON, MARS, 100, 195, false, "app, sin, "},
    {"AheadNarrowSeparates", MOON, MARS, 100, 185, false, "sep, sin, "},
    {"BehindWideSeparates", MOON, MARS, 200, 105, false, "sep, dex, "},
    {"BehindNarrowApplies", MOON, MARS, 200, 115, false, "app, dex, "},
    // The column point is ahead across 0 Aries.
    {"AheadAcrossAries", MOON, SUN, 350, 85, false, "app, sin, "},
    {"ConjunctionHasNoSide", MOON, SUN, 10, 12, false, "app"},
    {"ExactOppositionOnlyPartile", MOON, SUN, 190, 10, false, "partile"},
    {"ExactConjunctionOnlyPartile", MOON, SUN, 10, 10, false, "partile"},
    {"RetrogradeMercuryToSun", MERCURY, SUN, 20, 25, true, "sep"},
    {"RetrogradeMercuryAheadWide", MERCURY, MARS, 20, 115, true, "sep, sin, "},
    {"RetrogradeMercuryBehindWide", MERCURY, MARS, 125, 30, true, "app, dex, "},
    {"SunSlowerThanMercury", SUN, MERCURY, 10, 15, false, ""},
    {"NoRowFasterThanTheMoon", MARS, MOON, 10, 100, false, ""},
    {"HigherNumberIsSlower", JUPITER, MARS, 10, 100, false, ""},
    {"MarsFasterThanJupiter", MARS, JUPITER, 10, 100.01, false, "partile"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Section2MotionWords, ::testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// Saturn at 10.00 and the Moon at 100.01: the Moon's row calls the square partile and gives
// Saturn nothing; Saturn's row takes 3 points from the Moon, because the score follows the row.
TEST(Section2AspectTable, PartileMoonSaturnScoreReadFromTheRow) {
  Section2Run run("D");
  run.chart.point_longitude[SATURN] = 10.00;
  run.chart.point_longitude[MOON] = 100.01;
  Report report = run.report();
  write_aspect_table(report);
  const auto lines = run.lines();
  const std::string moon_row =
      padded(padded(padded("MOON", 20) + "SQUARE  " + "   " + "partile", 56) + "SATURN    ", 84) +
      " 0.0   DEG";
  const std::string saturn_row =
      padded(padded(padded("SATURN", 20) + "SQUARE  " + "   ", 56) + "MOON      ", 84) +
      " 0.0   DEG";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), moon_row), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), saturn_row), 1);
  EXPECT_EQ(report.tally.points(MOON), -3);
  EXPECT_EQ(report.tally.points(SATURN), 0);
}

// Every exact aspect of a scoring row, read from the column point: Mercury (whose own row scores
// nothing) at 40.2, the row point exactly conjunct, sextile, square, trine or opposite it, every
// other point of the quiet chart at least 0.3 degrees off an exact aspect to Mercury.
TEST(Section2AspectTable, ExactAspectScoresOfEachScoringRow) {
  struct RowScores {
    int row;
    double points[5];  // conjunction, sextile, square, trine, opposition
  };
  const RowScores kRows[] = {
      {VENUS, {5, 3, 0, 4, 0}},       {JUPITER, {5, 3, 0, 4, 0}},
      {NORTH_NODE, {4, 0, 0, 0, 0}},  {MARS, {-5, 0, -3, 0, -4}},
      {SATURN, {-5, 0, -3, 0, -4}},   {SOUTH_NODE, {-4, 0, 0, 0, 0}},
  };
  const double kAngles[] = {0, 60, 90, 120, 180};
  for (const RowScores& r : kRows) {
    for (size_t a = 0; a < 5; ++a) {
      SCOPED_TRACE(std::string(table_slot(kPointNames, r.row, 10)) + " at " +
                   std::to_string(static_cast<int>(kAngles[a])) + " degrees");
      Section2Run run("D");
      run.chart.point_longitude[MERCURY] = 40.2;
      run.chart.point_longitude[r.row] = 40.2 + kAngles[a];
      Report report = run.report();
      write_aspect_table(report);
      EXPECT_EQ(report.tally.points(MERCURY), r.points[a]);
    }
  }
}

}  // namespace
}  // namespace zenqaro::testing::section_2
