// Comparisons of angles on the circle for the ephemeris tests.
#pragma once

#include <cmath>

namespace zenqaro::testing {

// The distance between two longitudes in degrees, going the shorter way round.
inline double circle_distance(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace zenqaro::testing
