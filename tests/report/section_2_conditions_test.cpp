// The one-line judgements that open section 2 (via combusta, the Sun's distance, the fateful
// degree, the houses of joy, besieged planets) and the fixed stars: their lines and scores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/basic_math.h"
#include "report/accidental_conditions.h"
#include "report/fixed_stars.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

using Lines = std::vector<std::string>;

struct ConditionCase {
  const char* name;
  std::function<void(ChartState&)> set_up;
  Lines lines;      // the whole output, from the empty line that opens the section
  int point;        // whose score is checked
  double score;     // that point's score afterwards (from 0)
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class Section2Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Section2Conditions, WritesTheGroupsAndScores) {
  const ConditionCase& c = GetParam();
  Section2Run run("D");
  c.set_up(run.chart);
  Report report = run.report();
  write_accidental_conditions(report);
  EXPECT_EQ(run.lines(), c.lines);
  EXPECT_EQ(report.tally.points(c.point), c.score);
}

// Sets the longitudes of some points.
std::function<void(ChartState&)> at(std::vector<std::pair<int, double>> places) {
  return [places = std::move(places)](ChartState& chart) {
    for (auto [p, lambda] : places) chart.point_longitude[p] = lambda;
  };
}

const ConditionCase kConditionCases[] = {
    // Nothing qualifies: only the opening empty line; every planet far from the Sun gains 5.
    {"QuietChart", at({}), {""}, MERCURY, 5},
    {"QuietChartSunUnscored", at({}), {""}, SUN, 0},
    // The Sun's distance: 17 degrees is still under the beams, just beyond is free.
    {"SeventeenDegreesUnderBeams", at({{MERCURY, 27.5}}), {"", "Under Sun's Beam - MERCURY "},
     MERCURY, -4},
    {"BeyondSeventeenFree", at({{MERCURY, 27.51}}), {""}, MERCURY, 5},
    // Exactly the combustion orb: combust in the Sun's sign, under the beams in the next.
    {"OrbInSunSignCombust", at({{MERCURY, 19.0}}), {"", "Combust - MERCURY "}, MERCURY, -5},
    {"OrbInNextSignUnderBeams", at({{SUN, 25.0}, {MERCURY, 33.5}}),
     {"", "Under Sun's Beam - MERCURY "}, MERCURY, -4},
    {"WiderOrbOption", [](ChartState& c) { c.options[2] = 10; c.point_longitude[MERCURY] = 19.5; },
     {"", "Combust - MERCURY "}, MERCURY, -5},
    // Across 0 Aries the separation is folded to 0.3; the signs differ.
    {"FoldedSeparation", at({{SUN, 359.8}, {MERCURY, 0.1}}), {"", "Under Sun's Beam - MERCURY "},
     MERCURY, -4},
    {"Cazimi", at({{MERCURY, 10.78}}), {"", "Cazimi - MERCURY "}, MERCURY, 5},
    {"CazimiAtSinglePrecisionBound", at({{SUN, 0}, {MERCURY, sp(0.28333)}}),
     {"", "Cazimi - MERCURY "}, MERCURY, 5},
    // Between the single- and double-precision bounds: neither cazimi nor combust.
    {"BetweenTheTwoBounds", at({{SUN, 0}, {MERCURY, 0.283329997}}), {""}, MERCURY, 0},
    {"ViaCombustaFrom195", at({{MOON, 195}}), {"", "Via Combusta - MOON "}, MOON, 5},
    {"ViaCombustaBefore225", at({{MOON, 225}}), {""}, MOON, 5},
    {"FatefulDegree", at({{MERCURY, 58.2}, {PART_OF_FORTUNE, 28.9}, {ASCENDANT_POINT, 118.1}}),
     {"", "Fateful Degree - MERCURY PART F. ASCENDANT "}, MERCURY, 5},
    // Houses of joy come from the placement with the cusp allowance, in their own order.
    {"HousesOfJoy",
     [](ChartState& c) {
       c.place_in_house_orb(SUN, 9);
       c.place_in_house_orb(MOON, 3);
       c.place_in_house_orb(MERCURY, 11);
       c.place_in_house_orb(VENUS, 5);
       c.place_in_house_orb(SATURN, 12);
       c.place_in_house(MARS, 6);
     },
     {"", "House of Joy - SUN MOON VENUS SATURN "}, SUN, 0},
    {"HousesOfJoyFirstAndEleventh",
     [](ChartState& c) {
       c.place_in_house_orb(MERCURY, 1);
       c.place_in_house_orb(MARS, 6);
       c.place_in_house_orb(JUPITER, 11);
       c.place_in_house_orb(SUN, 10);
     },
     {"", "House of Joy - MERCURY MARS JUPITER "}, SUN, 0},
    // Mars at 10 and Saturn at 20 Leo besiege the Sun at 15 (and burn each other's way).
    {"SunBesieged", at({{MARS, 130}, {SATURN, 140}, {SUN, 135}, {JUPITER, 250}}),
     {"", "Combust - MARS SATURN ", "Besieged Planets - SUN "}, SUN, -5},
    {"BesiegedEndCountsSaturnFirst", at({{MARS, 140}, {SATURN, 130}, {VENUS, 130}}),
     {"", "Besieged Planets - VENUS JUPITER "}, VENUS, 0},
    {"MarsAndSaturnInDifferentSigns", at({{MARS, 115}, {SATURN, 125}, {VENUS, 120}}), {""},
     VENUS, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, Section2Conditions, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
  const char* name;
  double year;
  double algol_orb;
  std::function<void(ChartState&)> set_up;
  Lines lines;
  int point;
  double score;
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class Section2FixedStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Section2FixedStars, WritesTheStarsAndScores) {
  const StarCase& c = GetParam();
  Section2Run run("D");
  run.chart.options[23] = c.algol_orb;
  run.precession_correction = precession_since_1990(c.year);
  c.set_up(run.chart);
  Report report = run.report();
  write_fixed_stars(report);
  EXPECT_EQ(run.lines(), c.lines);
  EXPECT_EQ(report.tally.points(c.point), c.score);
}

const StarCase kStarCases[] = {
    {"NoStar", 1990, 5, at({}), {}, SUN, 0},
    {"RegulusBonus", 1990, 5, at({{SUN, 149.70}}), {"Fixed Stars - SUN - REGULUS   "}, SUN, 6},
    {"RegulusBonusWindowOpen", 1990, 5, at({{SUN, 149.6833}}),
     {"Fixed Stars - SUN - REGULUS   "}, SUN, 0},
    // The band's upper end is the single-precision 150.7, just below the double.
    {"RegulusBandSinglePrecision", 1990, 5, at({{SUN, 150.7}}), {}, SUN, 0},
    {"RegulusIn2000", 2000, 5, at({{SUN, 148.84}}), {"Fixed Stars - SUN - REGULUS   "}, SUN, 0},
    {"BeforeRegulusIn2000", 2000, 5, at({{SUN, 148.835}}), {}, SUN, 0},
    {"SpicaBonus", 1990, 5, at({{MOON, 203.70}}), {"Fixed Stars - MOON - SPICA   "}, MOON, 5},
    {"ScheatAfterAries", 1990, 5, at({{MARS, 0.1}}), {"Fixed Stars - MARS - SCHEAT   "}, MARS, 0},
    {"ScheatBeforeAries", 1990, 5, at({{MARS, 359.9}}), {"Fixed Stars - MARS - SCHEAT   "}, MARS,
     0},
    {"AlgolAndAlcyoneOverlap", 1990, 5, at({{SUN, 59}}),
     {"Fixed Stars - SUN - ALGOL   SUN - ALCYONE   "}, SUN, -5},
    {"AlgolOrbZeroOnStar", 1990, 0, at({{SUN, sp(56.03)}}), {"Fixed Stars - SUN - ALGOL   "}, SUN,
     -5},
    {"AlgolOrbZeroBesideStar", 1990, 0, at({{SUN, 56.03}}), {}, SUN, 0},
    {"NodesNotTested", 1990, 5, at({{NORTH_NODE, 149.7}, {SOUTH_NODE, 203.7}}), {}, NORTH_NODE, 0},
    {"PointOrderThenStarOrder", 1990, 5,
     at({{MOON, 149.7}, {SUN, 203.7}, {PART_OF_FORTUNE, 333.7}, {ASCENDANT_POINT, 0.1}}),
     {"Fixed Stars - SUN - SPICA   MOON - REGULUS   PART F. - FOMALHAUT   ASCENDANT - SCHEAT   "},
     SUN, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, Section2FixedStars, ::testing::ValuesIn(kStarCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro::testing::section_2
