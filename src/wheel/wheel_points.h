// The points in their houses on the chartwheel: which of the thirteen points (the Sun, the
// planets, the Moon, the nodes, the Part of Fortune) are drawn, and at which slot of the screen's
// slot table, by the wheel's order of rising longitude.
#pragma once

#include <vector>

#include "control/chart_state.h"
#include "wheel/wheel_layout.h"

namespace zenqaro {

struct PlacedPoint {
  int point;
  int house;
  int slot;
  Pixel at;
  friend bool operator==(const PlacedPoint&, const PlacedPoint&) = default;
};

// The drawn points in drawing order.
//  - The points are sorted by longitude, highest first, each with its house (point_house).
//  - While the last entry's house is the first entry's, the last moves to the front: the points
//    of a house across 0 Aries come together. With all thirteen in one house nothing moves.
//  - They are drawn from the last entry to the first (rising longitude). In a house of more than
//    crowd_limit points Uranus, Neptune, Pluto and the nodes are crowded out: they take no slot
//    and do not count as the previous house.
//  - The first drawn point of a house takes slot 0, in houses 3 and 9 slot (crowd_limit - count)
//    when that is above 0; the next ones the following slots, past the house's last slot into
//    the next house's first ones. A point with no pair left in the table is not drawn.
std::vector<PlacedPoint> place_wheel_points(const ChartState& chart, const WheelLayout& layout);

// The house (1..12) of point p; 0 when it has none.
int wheel_house_of(const ChartState& chart, int point);

}  // namespace zenqaro
