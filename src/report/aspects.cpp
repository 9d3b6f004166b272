/*
 * Decides which aspect a folded separation makes by adding the half-orbs of the two points and
 * testing that sum around the exact angles. The result carries the signed deviation for the motion
 * words and a rounded orb for display. Callers must pass a separation in 0..180, because the
 * opposition test has no upper bound.
 */
#include "report/aspects.h"

#include <cmath>

#include "control/basic_math.h"

namespace zenqaro {

double half_orb(const ChartState& chart, int p) {
  switch (p) {
    case SUN: return chart.option(4);
    case MOON: return chart.option(5);
    default:
      if (p >= MERCURY && p <= PLUTO) return chart.option(p + 4);
      return 0;
  }
}

namespace {

bool is_node(int p) { return p == NORTH_NODE || p == SOUTH_NODE; }

// Rounds to the nearest tenth by adding half a tenth and cutting: 2.36 becomes 2.41, then 24, then
// 2.4.
double tenths(double x) { return INT((x + sp(0.05)) * 10) / 10; }

}  // namespace

// The first match wins, so order matters if windows overlap: with an orb sum of 16, a separation
// of 75 is a sextile (44..76), not a square (74..106). Bounds are exclusive, so two points without
// half-orbs make no aspect.
AspectFound find_aspect(const ChartState& chart, int p, int q, double sep) {
  const double orb = half_orb(chart, p) + half_orb(chart, q);
  AspectFound found;
  if (!is_node(p) && !is_node(q)) {
    struct Window {
      int aspect;
      double angle;
    };
    static constexpr Window kWindows[] = {
        {SEXTILE_ASPECT, 60}, {SQUARE_ASPECT, 90}, {TRINE_ASPECT, 120}};
    for (const Window& w : kWindows) {
      if (w.angle - orb < sep && sep < w.angle + orb) {
        found.aspect = w.aspect;
        found.deviation = sep - w.angle;
        found.shown_orb = tenths(std::fabs(found.deviation));
        return found;
      }
    }
    if (180 - orb < sep) {
      found.aspect = OPPOSITION;
      found.deviation = sep - 180;
      found.shown_orb = tenths(std::fabs(found.deviation));
      return found;
    }
  }
  if (sep < orb) {
    found.aspect = CONJUNCTION;
    found.deviation = sep;
    found.shown_orb = tenths(sep);
  }
  return found;
}

}  // namespace zenqaro
