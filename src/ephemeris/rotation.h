// A unit rotation (cosine and sine of an angle) and its integer multiples, for summing
// trigonometric series from each argument's sine and cosine taken once.
#pragma once

#include <array>
#include <cmath>

#include "control/basic_math.h"

namespace zenqaro {

struct Rotation {
  double cos = 1;
  double sin = 0;

  static Rotation of_degrees(double degrees) {
    const double radians = deg_to_rad(degrees);
    return Rotation{std::cos(radians), std::sin(radians)};
  }
  Rotation operator*(const Rotation& o) const {
    return Rotation{cos * o.cos - sin * o.sin, sin * o.cos + cos * o.sin};
  }
  Rotation inverse() const { return Rotation{cos, -sin}; }
};

// Rotations by k times an angle for k = -N..N, built by repeated products.
template <int N>
class RotationMultiples {
 public:
  explicit RotationMultiples(double degrees) {
    const Rotation one = Rotation::of_degrees(degrees);
    Rotation r{};
    table_[N] = r;
    for (int k = 1; k <= N; ++k) {
      r = r * one;
      table_[N + k] = r;
      table_[N - k] = r.inverse();
    }
  }
  // k must lie in -N..N.
  const Rotation& operator[](int k) const { return table_[static_cast<size_t>(k + N)]; }

 private:
  std::array<Rotation, 2 * N + 1> table_{};
};

}  // namespace zenqaro
