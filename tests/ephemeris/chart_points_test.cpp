#include "ephemeris/chart_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/basic_math.h"
#include "ephemeris/chart_steps.h"
#include "support/case_names.h"
#include "support/september_1990_chart.h"

namespace zenqaro {
namespace {

// The chart of 2 SEP 1990, 7.45 P.M. Greenwich time, at 74.00 W, 40.45 N.
class EphemerisChartPoints : public ::testing::Test {
 protected:
  void SetUp() override { chart_ = testing::entered_september_1990_chart(); }
  void cast() { cast_chart(chart_); }
  ChartState chart_;
};

TEST_F(EphemerisChartPoints, EveryPointOfTheChart) {
  cast();
  EXPECT_NEAR(chart_.centuries_1900, 0.9067028862, 1e-10);
  EXPECT_NEAR(chart_.centuries_2000, chart_.centuries_1900 - 36525.0 / 36525, 1e-12);
  EXPECT_NEAR(chart_.point_longitude[SUN], 160.0795, 0.00005);
  EXPECT_NEAR(chart_.point_longitude[MOON], 312.2073, 0.00005);
  for (int k = 1; k <= 15; ++k) {
    EXPECT_GE(chart_.point_longitude[k], 0) << k;
    EXPECT_LT(chart_.point_longitude[k], 360) << k;
  }
  for (int k = 1; k <= 10; ++k) EXPECT_NE(chart_.next_day_longitude[k], 0);
  for (int k : {0, 11, 12, 13, 14, 15})
    EXPECT_EQ(chart_.next_day_longitude[k], 0);
  EXPECT_EQ(chart_.point_longitude[NORTH_NODE], chart_.mean_node);
  EXPECT_EQ(chart_.point_longitude[SOUTH_NODE], mod_360(chart_.mean_node + 180));
  EXPECT_NEAR(
      chart_.point_longitude[PART_OF_FORTUNE],
      mod_360(chart_.point_longitude[MOON] - chart_.point_longitude[SUN] + chart_.ascendant),
      1e-12);
  EXPECT_EQ(chart_.point_longitude[ASCENDANT_POINT], chart_.house_cusp[4]);
  EXPECT_EQ(chart_.point_longitude[MIDHEAVEN_POINT], chart_.house_cusp[1]);
}

TEST_F(EphemerisChartPoints, RetrogradeMarksOnlyForThePlanets) {
  cast();
  ASSERT_EQ(chart_.retrograde_marks.size(), 15u);
  for (int k = 1; k <= 15; ++k) {
    const bool planet = k >= MERCURY && k <= PLUTO;
    const char expected =
        planet && is_retrograde(chart_.point_longitude[k], chart_.next_day_longitude[k]) ? 'R'
                                                                                         : ' ';
    EXPECT_EQ(chart_.retrograde_mark(k), expected) << k;
  }
  // Over the year the Sun and the Moon are never marked, and the planets now and then are.
  int marked = 0;
  for (int day = 1; day <= 360; day += 7) {
    chart_.chart_day = day;  // the day number runs on past the month's end
    cast();
    EXPECT_EQ(chart_.retrograde_mark(SUN), ' ');
    EXPECT_EQ(chart_.retrograde_mark(MOON), ' ');
    marked += static_cast<int>(
        std::count(chart_.retrograde_marks.begin(), chart_.retrograde_marks.end(), 'R'));
  }
  EXPECT_GT(marked, 0);
}

TEST_F(EphemerisChartPoints, NodeChoiceOfOptionOne) {
  cast();
  const double mean = chart_.mean_node, truth = chart_.true_node;
  EXPECT_NE(mean, truth);
  EXPECT_EQ(chart_.point_longitude[NORTH_NODE], mean);
  chart_.options[1] = 1;
  cast();
  EXPECT_EQ(chart_.point_longitude[NORTH_NODE], truth);
  EXPECT_EQ(chart_.point_longitude[SOUTH_NODE], mod_360(truth + 180));
  EXPECT_EQ(chart_.mean_node, mean);
  EXPECT_EQ(chart_.true_node, truth);
  // Any value but 0 takes the true node.
  chart_.options[1] = -3;
  cast();
  EXPECT_EQ(chart_.point_longitude[NORTH_NODE], truth);
}

TEST_F(EphemerisChartPoints, HouseTextsForEveryPoint) {
  cast();
  ASSERT_EQ(chart_.house_text.size(), 150u);
  ASSERT_EQ(chart_.house_text_orb.size(), 150u);
  for (int j = 1; j <= 13; ++j) {
    const double longitude = chart_.point_longitude[j];
    const int plain = house_slot_of(longitude, chart_.house_cusp, 0);
    const int orb = house_slot_of(longitude, chart_.house_cusp, 5);
    ASSERT_GT(plain, 0);
    ASSERT_GT(orb, 0);
    EXPECT_EQ(chart_.house_text_slot(j), std::string(chart_.house_name(plain)) + " HOUSE");
    EXPECT_EQ(chart_.house_text_orb_slot(j), std::string(chart_.house_name(orb)) + " HOUSE");
    EXPECT_EQ(chart_.point_house[j], house_of_slot(plain));
    EXPECT_EQ(chart_.point_house_orb[j], house_of_slot(orb));
  }
  EXPECT_EQ(chart_.point_house[ASCENDANT_POINT], 0);
  EXPECT_EQ(chart_.point_house[MIDHEAVEN_POINT], 0);
  EXPECT_EQ(chart_.house_text.substr(130), "---- --------- -----");
  EXPECT_EQ(chart_.house_text_orb.substr(130), "---- --------- -----");
  // A longitude on the 1st cusp, as the ascendant is, lies in the 1st house.
  EXPECT_EQ(house_slot_of(chart_.house_cusp[4], chart_.house_cusp, 0), 4);
}

TEST(EphemerisChartPointMotion, RetrogradeAcrossZeroAries) {
  EXPECT_FALSE(is_retrograde(359.9, 0.1));
  EXPECT_TRUE(is_retrograde(0.1, 359.9));
  EXPECT_TRUE(is_retrograde(120.5, 120.4));
  EXPECT_FALSE(is_retrograde(120.4, 120.5));
  EXPECT_FALSE(is_retrograde(200, 200));  // stationary
}

TEST(EphemerisChartPointMotion, CorrectionsCarryPastZeroAries) {
  EXPECT_NEAR(corrected_longitude(359.99, 0.04), 0.03, 1e-9);
  EXPECT_NEAR(corrected_longitude(0.01, -0.04), 359.97, 1e-9);
  EXPECT_NEAR(corrected_longitude(365, 0.5), 5.5, 1e-9);
}

// Equal houses of 30 degrees from a 1st cusp, in the slot order of the house names.
Slots<double, kHouseSlots> equal_cusps(double first) {
  Slots<double, kHouseSlots> cusps{};
  for (int house = 1; house <= 12; ++house) {
    const int slot = (house + 2) % 12 + 1;  // house 1 in slot 4, house 10 in slot 1
    cusps[slot] = mod_360(first + 30 * (house - 1));
  }
  return cusps;
}

struct PlacementCase {
  double first_cusp, allowance, longitude;
  const char* plain;
  const char* with_allowance;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const PlacementCase& c) {
  using namespace zenqaro::testing;
  return "FirstCusp" + readable(c.first_cusp) + "_Allowance" + readable(c.allowance) + "_At" + readable(c.longitude);
}
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << label(c); }

class EphemerisHousePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(EphemerisHousePlacement, BothTexts) {
  const PlacementCase& c = GetParam();
  ChartState chart;
  reset(chart);
  chart.house_cusp = equal_cusps(c.first_cusp);
  chart.options[22] = c.allowance;
  chart.point_longitude[MARS] = c.longitude;
  place_points_in_houses(chart);
  EXPECT_EQ(chart.house_text_slot(MARS), std::string(c.plain) + " HOUSE");
  EXPECT_EQ(chart.house_text_orb_slot(MARS), std::string(c.with_allowance) + " HOUSE");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EphemerisHousePlacement,
    ::testing::Values(
        // The 1st house runs from 350 over 0 Aries to 20.
        PlacementCase{350, 0, 355, " 1ST", " 1ST"}, PlacementCase{350, 0, 10, " 1ST", " 1ST"},
        PlacementCase{350, 0, 20, " 2ND", " 2ND"},
        // On a cusp: the house that begins there, in both texts.
        PlacementCase{350, 5, 170, " 7TH", " 7TH"}, PlacementCase{350, 5, 350, " 1ST", " 1ST"},
        // Three degrees before the 7th cusp: the 7th only with the allowance.
        PlacementCase{350, 5, 167, " 6TH", " 7TH"}, PlacementCase{350, 0, 167, " 6TH", " 6TH"},
        // Just over the allowance before the cusp, and a cusp allowance that reaches below 0.
        PlacementCase{350, 5, 164.9, " 6TH", " 6TH"}, PlacementCase{2, 5, 358, "12TH", " 1ST"},
        PlacementCase{2, 5, 1, "12TH", " 1ST"}, PlacementCase{2, 5, 28, " 1ST", " 2ND"},
        PlacementCase{2, 5, 268, " 9TH", "10TH"}),
    [](const auto& info) { return label(info.param); });

}  // namespace
}  // namespace zenqaro
