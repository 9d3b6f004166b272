#include "control/basic_math.h"

#include <gtest/gtest.h>

#include "control/chart_state.h"

namespace zenqaro {
namespace {

TEST(BasicMath, HoursAndMinutesConversions) {
  EXPECT_NEAR(hm_to_decimal(2.45), 2.75, 1e-12);
  EXPECT_EQ(hm_to_decimal_rounded(2.45), 2.75);
  EXPECT_NEAR(decimal_to_hm(2.75), 2.45, 1e-12);
  EXPECT_NEAR(hm_to_decimal(2.75), 3.25, 1e-12);  // 75 minutes read as 1 h 15 min
  // The Greenwich conversion applies decimal_to_hm to a negative value and adds 12 hours.
  EXPECT_NEAR(decimal_to_hm(-0.5) + 12, 11.30, 1e-12);
}

TEST(BasicMath, ReductionAndRounding) {
  EXPECT_EQ(mod_360(-30), 330);
  EXPECT_EQ(mod_360(720), 0);
  EXPECT_EQ(INT(-26.4), -27);
  EXPECT_EQ(round_2(1.005 + 1e-9), 1.01);
  EXPECT_EQ(sp(0.0929), static_cast<double>(0.0929f));
  EXPECT_NE(sp(0.0929), 0.0929);
}

TEST(BasicMath, FoldedSeparation) {
  struct Case {
    double a, b, separation;
  };
  static constexpr Case kCases[] = {
      {10, 40, 30},  {359.5, 0.5, 1},  {0, 180, 180}, {0, 180.5, 179.5},
      {350, 10, 20}, {100, 100, 0},    {90, 270, 180}, {0, 359.9999, 360 - 359.9999}};
  for (const Case& c : kCases) {
    EXPECT_EQ(folded_separation(c.a, c.b), c.separation) << c.a << " " << c.b;
    EXPECT_EQ(folded_separation(c.b, c.a), c.separation) << c.b << " " << c.a;
  }
  // The same bits for either order, also where the difference is rounded: the report folds
  // `lon[p] - lon[q]`, `next - today` and `today - next` through this one routine.
  for (double a = 0.013; a < 360; a += 7.77)
    for (double b = 0.1; b < 360; b += 11.3)
      ASSERT_EQ(folded_separation(a, b), folded_separation(b, a)) << a << " " << b;
}

TEST(BasicMath, SplitLongitude) {
  struct Case {
    double w;
    int sign, degree, minute;
  };
  const Case cases[] = {
      {0, 1, 0, 0},
      {59.9999, 2, 29, 59},  // the rounded minute 60 is held at 59
      {15.5, 1, 15, 30},
      {120.05, 5, 0, 3},
      {359.99, 12, 29, 59},
  };
  for (const Case& c : cases) {
    const SignPosition p = split_longitude(c.w);
    EXPECT_EQ(p.sign, c.sign) << c.w;
    EXPECT_EQ(p.degree, c.degree) << c.w;
    EXPECT_EQ(p.minute, c.minute) << c.w;
  }
}

TEST(BasicMath, PolarConversionsUseTheTinyAngle) {
  const Polar p = rect_to_polar(-1, 0);
  EXPECT_NEAR(p.a, PI, 1e-8);
  EXPECT_DOUBLE_EQ(p.r, 1);
  const Rect r = polar_to_rect(1, 0);
  EXPECT_DOUBLE_EQ(r.x, 1);
  EXPECT_DOUBLE_EQ(r.y, 1.7453299916425635e-9);
  // Quadrants: the angle always lies in [0, 2 PI).
  EXPECT_NEAR(rect_to_polar(-1, 1).a, 3 * PI / 4, 1e-9);
  EXPECT_NEAR(rect_to_polar(-1, -1).a, 5 * PI / 4, 1e-9);
  EXPECT_NEAR(rect_to_polar(1, -1).a, 7 * PI / 4, 1e-9);
}

TEST(BasicMath, InverseFunctionsAtTheirLimits) {
  EXPECT_DOUBLE_EQ(arc_sin(1), PI / 2);
  EXPECT_DOUBLE_EQ(arc_sin(-1), -PI / 2);
  EXPECT_DOUBLE_EQ(arc_cos(0), PI / 2);
  EXPECT_NEAR(rect_to_polar(0, 2).a, PI / 2, 1e-15);
  EXPECT_NEAR(rect_to_polar(0, -2).a, 3 * PI / 2, 1e-15);
  EXPECT_NEAR(arc_sin(0.5), std::asin(0.5), 1e-15);
  // arc_cos of a negative value is the arc cosine less half a turn.
  EXPECT_NEAR(arc_cos(-0.5), std::acos(-0.5) - PI, 1e-9);
}

TEST(ChartState, NameTablesAndStartTexts) {
  ChartState chart;
  reset(chart);
  EXPECT_EQ(chart.point_names.size(), 150u);
  EXPECT_EQ(chart.point_name(11), "NORTH NODE");
  EXPECT_EQ(chart.point_name(13), "PART OF F.");
  EXPECT_EQ(chart.house_name(13), "    ");
  EXPECT_EQ(chart.house_name(1), "10TH");
  EXPECT_EQ(chart.house_name(4), " 1ST");
  EXPECT_EQ(chart.aspect_name(1), "        ");
  EXPECT_EQ(chart.weekday_names.size(), 61u);
  EXPECT_EQ(chart.weekday_name(7), "TUESDAY");
  EXPECT_EQ(chart.sign_name(12), "PIS");
  EXPECT_EQ(chart.retrograde_marks, std::string(15, ' '));
  EXPECT_EQ(chart.house_text_slot(14), "---- -----");
  EXPECT_EQ(chart.house_text_orb_slot(15), "---- -----");
  EXPECT_EQ(chart.month_length[2], 28);
}

// House n's slot names it, and the slot leads back to n; outside 1..12 there is neither.
TEST(ChartState, HouseSlotsAndNumbersMatchTheNameTable) {
  ChartState chart;
  reset(chart);
  for (int n = 1; n <= 12; ++n) {
    const int slot = slot_of_house(n);
    EXPECT_EQ(house_of_slot(slot), n);
    EXPECT_EQ(std::stoi(std::string(chart.house_name(slot))), n) << n;
  }
  for (int outside : {0, 13, -1}) {
    EXPECT_EQ(slot_of_house(outside), 0);
    EXPECT_EQ(house_of_slot(outside), 0);
  }
}

// A placed point has its house as a number and as the report's text; a point given no house
// keeps the one it has, as its text does.
TEST(ChartState, PlacingAPointWritesItsNumberAndItsText) {
  ChartState chart;
  reset(chart);
  chart.place_in_house(MARS, 1);
  chart.place_in_house_orb(MARS, 12);
  EXPECT_EQ(chart.point_house[MARS], 1);
  EXPECT_EQ(chart.point_house_orb[MARS], 12);
  EXPECT_EQ(chart.house_text_slot(MARS), " 1ST HOUSE");
  EXPECT_EQ(chart.house_text_orb_slot(MARS), "12TH HOUSE");
  chart.place_in_house(MARS, 0);
  chart.place_in_house(MOON, 0);
  EXPECT_EQ(chart.point_house[MARS], 1);
  EXPECT_EQ(chart.house_text_slot(MARS), " 1ST HOUSE");
  EXPECT_EQ(chart.point_house[MOON], 0);
  EXPECT_EQ(chart.house_text_slot(MOON), "     HOUSE");
  EXPECT_EQ(chart.house_text.size(), 150u);
}

}  // namespace
}  // namespace zenqaro

namespace zenqaro {
namespace {

TEST(ChartState, OptionBytesAreRoundedToTheirLowEightBits) {
  ChartState chart;
  reset(chart);
  struct Case {
    double value;
    int byte;
  };
  const Case cases[] = {{12, 12}, {12.7, 13}, {12.5, 12}, {13.5, 14}, {-1, 255},
                        {256 + 77, 77}, {1e300, 0}, {-1e300, 0}};
  for (const Case& c : cases) {
    chart.options[17] = c.value;
    EXPECT_EQ(static_cast<unsigned char>(chart.option_byte(17)), c.byte) << c.value;
  }
}

}  // namespace
}  // namespace zenqaro
