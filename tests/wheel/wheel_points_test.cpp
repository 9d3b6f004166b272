// The points in their houses: drawing order, slots, crowding and the gathering across 0 Aries.
#include <gtest/gtest.h>

#include <algorithm>

#include "wheel/wheel_points.h"
#include "wheel_chart.h"

namespace zenqaro {
namespace {

using testing::WheelChart;

// Five points already crowd a house on the small screen but not on this one, so the tests name the
// layout they mean.
const WheelLayout& ega() { return wheel_layout(WheelScreen::kColour640x350); }
const WheelLayout& cga() { return wheel_layout(WheelScreen::kTwoColour640x200); }

std::vector<int> drawn_points(const std::vector<PlacedPoint>& placed) {
  std::vector<int> p;
  for (const auto& x : placed) p.push_back(x.point);
  return p;
}

// Gives nullptr for a point that was left out. The pointer leads into the vector passed in, so a
// result from a temporary vector may only be compared within the same expression.
const PlacedPoint* find(const std::vector<PlacedPoint>& placed, int point) {
  auto it = std::find_if(placed.begin(), placed.end(), [&](auto& x) { return x.point == point; });
  return it == placed.end() ? nullptr : &*it;
}

// One point in each of houses 2..8 besides what a test puts in house 1.
WheelChart spread_from_house_2() {
  // Each longitude is 30 * (house - 1) + 5, so Saturn in house 2 stands at 35. A later at() for
  // the same point moves it.
  WheelChart w;
  w.at(SATURN, 35, 2).at(NEPTUNE, 65, 3).at(PLUTO, 95, 4).at(MOON, 125, 5);
  w.at(NORTH_NODE, 155, 6).at(SOUTH_NODE, 185, 7).at(PART_OF_FORTUNE, 215, 8);
  return w;
}

TEST(WheelPoints, SixInAHouseCrowdOutTheOuterPlanetAndStartAtTheHousesFirstSlot) {
  WheelChart w = spread_from_house_2();
  // Uranus has the lowest longitude of house 1, so it would be the house's first point.
  w.at(URANUS, 1, 1).at(SUN, 2, 1).at(MERCURY, 3, 1).at(VENUS, 4, 1).at(MARS, 5, 1).at(JUPITER, 6, 1);
  const auto placed = place_wheel_points(w.chart, ega());
  EXPECT_EQ(find(placed, URANUS), nullptr);
  // The assertion ends the test here if the Sun is missing, before the next lines dereference the
  // pointer.
  ASSERT_NE(find(placed, SUN), nullptr);
  EXPECT_EQ(find(placed, SUN)->slot, 0);
  EXPECT_EQ(find(placed, SUN)->at, (Pixel{120, 180}));
  // The five points left take slots 0 to 4, so Jupiter stands four slots and 40 pixels below the
  // Sun.
  EXPECT_EQ(find(placed, JUPITER)->at, (Pixel{120, 220}));
  // Drawn by rising longitude.
  EXPECT_EQ(drawn_points(placed),
            (std::vector<int>{SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, NEPTUNE, PLUTO, MOON,
                              NORTH_NODE, SOUTH_NODE, PART_OF_FORTUNE}));
}

TEST(WheelPoints, FivePointsCrowdTheSmallScreen) {
  WheelChart w = spread_from_house_2();
  // Jupiter goes to house 2 to keep house 1 at exactly five points, the count on which the two
  // screens differ.
  w.at(URANUS, 1, 1).at(SUN, 2, 1).at(MERCURY, 3, 1).at(VENUS, 4, 1).at(MARS, 5, 1).at(JUPITER, 40, 2);
  EXPECT_EQ(find(place_wheel_points(w.chart, cga()), URANUS), nullptr);
  EXPECT_NE(find(place_wheel_points(w.chart, ega()), URANUS), nullptr);
}

TEST(WheelPoints, MorePointsThanSlotsGoOnIntoTheNextHouse) {
  WheelChart w = spread_from_house_2();
  w.at(URANUS, 45, 2);
  // Saturn moves from house 2 to make six in house 1. None of them is an outer planet or node, so
  // none is dropped, and the sixth takes slot 5, one past the house's slots 0 to 4.
  w.at(SUN, 1, 1).at(MERCURY, 2, 1).at(VENUS, 3, 1).at(MARS, 4, 1).at(JUPITER, 5, 1).at(SATURN, 6, 1);
  const auto placed = place_wheel_points(w.chart, ega());
  EXPECT_EQ(find(placed, SATURN)->slot, 5);
  EXPECT_EQ(find(placed, SATURN)->at, (Pixel{182, 234}));  // house 2, slot 0
}

TEST(WheelPoints, ThreeInHouseThreeStartAtSlotTwoAndSixAtSlotZero) {
  WheelChart w;
  w.at(SUN, 61, 3).at(MERCURY, 62, 3).at(VENUS, 63, 3);
  const int points[] = {MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON, NORTH_NODE,
                        SOUTH_NODE, PART_OF_FORTUNE};
  const int houses[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1};
  // The other ten points stand alone in their houses, one degree past each multiple of 30: Mars in
  // house 4 is at 91.
  for (int i = 0; i < 10; ++i) w.at(points[i], 30.0 * (houses[i] - 1) + 1, houses[i]);
  auto placed = place_wheel_points(w.chart, ega());
  EXPECT_EQ(find(placed, SUN)->slot, 2);
  EXPECT_EQ(find(placed, SUN)->at, (Pixel{252, 294}));
  EXPECT_EQ(find(placed, VENUS)->slot, 4);

  // These three leave houses 4 to 6 and join the Sun, Mercury and Venus, which makes six in house
  // 3.
  w.at(MARS, 64, 3).at(JUPITER, 65, 3).at(SATURN, 66, 3);
  placed = place_wheel_points(w.chart, ega());
  EXPECT_EQ(find(placed, SUN)->slot, 0);
}

TEST(WheelPoints, AHouseAcrossAriesDrawsItsPointsInLongitudeOrderFrom355) {
  WheelChart w;
  w.at(SUN, 355, 12).at(MOON, 3, 12);
  int house = 1;
  // These eleven run from 45 in house 1 to 345 in house 11, all below the Sun's 355. The Moon at 3
  // would come first by plain longitude, yet must follow the Sun.
  for (int p : {MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, NORTH_NODE,
                SOUTH_NODE, PART_OF_FORTUNE})
    w.at(p, 30.0 * house + 15, house), ++house;
  const auto placed = place_wheel_points(w.chart, ega());
  // Without two entries, the index size() - 2 below would wrap round.
  ASSERT_GE(placed.size(), 2u);
  const PlacedPoint& last = placed.back();
  const PlacedPoint& before = placed[placed.size() - 2];
  EXPECT_EQ(before.point, SUN);
  EXPECT_EQ(before.slot, 0);
  EXPECT_EQ(last.point, MOON);
  EXPECT_EQ(last.slot, 1);
  EXPECT_EQ(last.at, (Pixel{120, 130}));
}

TEST(WheelPoints, AllThirteenInOneHouseEndAndRunPastTheTable) {
  WheelChart w;
  // Longitudes rise with the point numbers, from 301 to 313, so the drawing order is the numbering
  // order.
  for (int p = 1; p <= 13; ++p) w.at(p, 300 + p, 12);
  const auto placed = place_wheel_points(w.chart, ega());
  // The outer planets and nodes are crowded out; eight remain, but house 12 has five slots and
  // the table one extra pair, so six are drawn.
  EXPECT_EQ(drawn_points(placed),
            (std::vector<int>{SUN, MERCURY, VENUS, MARS, JUPITER, SATURN}));
  EXPECT_EQ(placed.back().at, (Pixel{120, 180}));  // the extra pair
}

TEST(WheelPoints, HouseNumberIsThePlacedHouse) {
  WheelChart w;
  // The Sun's house differs from the one that equal 30-degree houses from 0 would give for
  // longitude 10, which shows that the stored placement decides.
  w.at(SUN, 10, 10).at(MOON, 20, 1);
  EXPECT_EQ(wheel_house_of(w.chart, SUN), 10);
  EXPECT_EQ(wheel_house_of(w.chart, MOON), 1);
  EXPECT_EQ(wheel_house_of(w.chart, MARS), 0);  // no house written
}

}  // namespace
}  // namespace zenqaro
