/*
 * Sorts thirteen points by longitude and turns the list so that a house across 0 Aries stays in
 * one piece. A backward walk then hands out the slots. The house counts have to be complete before
 * it, since they decide both crowding and the starting slot.
 */
#include "wheel/wheel_points.h"

#include <algorithm>
#include <array>
#include <string>


namespace zenqaro {

int wheel_house_of(const ChartState& chart, int point) {
  const int h = chart.point_house[point];
  return h >= 1 && h <= 12 ? h : 0;
}

namespace {

bool crowded_out_kind(int point) {
  return point == URANUS || point == NEPTUNE || point == PLUTO || point == NORTH_NODE ||
         point == SOUTH_NODE;
}

}  // namespace

std::vector<PlacedPoint> place_wheel_points(const ChartState& chart, const WheelLayout& layout) {
  struct Entry {
    double longitude;
    int point;
    int house;
  };
  constexpr int kPoints = PART_OF_FORTUNE;  // points 1..13
  std::array<Entry, kPoints> e{};
  for (int p = 1; p <= kPoints; ++p)
    e[static_cast<size_t>(p - 1)] = {chart.point_longitude[p], p, 0};

  // Highest longitude first; equal longitudes keep their order.
  for (size_t i = 0; i + 1 < e.size(); ++i)
    for (size_t j = i + 1; j < e.size(); ++j)
      if (e[j].longitude > e[i].longitude) std::swap(e[i], e[j]);

  Slots<int, 13> count{};
  for (Entry& entry : e) {
    entry.house = wheel_house_of(chart, entry.point);
    if (entry.house != 0) ++count[entry.house];
  }

  // Gather a house that spans 0 Aries: its low-longitude points sit at the end of the list.
  const bool one_house = std::all_of(e.begin(), e.end(), [&](const Entry& x) {
    return x.house == e.front().house;
  });
  // Without this test the loop would not end when all points share one house. Longitudes 350, 200
  // and 10 in houses 1, 7 and 1 become 10, 350, 200.
  if (!one_house)
    while (e.back().house == e.front().house) std::rotate(e.rbegin(), e.rbegin() + 1, e.rend());

  std::vector<PlacedPoint> placed;
  int previous_house = 0;
  int slot = 0;
  for (auto it = e.rbegin(); it != e.rend(); ++it) {
    const int h = it->house;
    if (h == 0) continue;
    if (count[h] > layout.crowd_limit && crowded_out_kind(it->point)) continue;
    if (h != previous_house) {
      slot = 0;
      // With a limit of 5, two points in house 3 take slots 3 and 4, the ones farthest from the
      // centre; five or more start at slot 0.
      if (h == 3 || h == 9) slot = std::max(0, layout.crowd_limit - count[h]);
    } else {
      ++slot;
    }
    previous_house = h;
    if (const Pixel* at = layout.slot(h, slot)) placed.push_back({it->point, h, slot, *at});
  }
  return placed;
}

}  // namespace zenqaro
