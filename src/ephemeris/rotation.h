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
  constexpr Rotation operator*(const Rotation& o) const {
    return Rotation{cos * o.cos - sin * o.sin, sin * o.cos + cos * o.sin};
  }
  constexpr Rotation inverse() const { return Rotation{cos, -sin}; }
};

// The rotation of a constant angle, evaluated at compile time from the power series of the
// cosine and sine (for 0 <= degrees < 360 the series' rounding stays near 1e-14).
constexpr Rotation constant_rotation(double degrees) {
  const double x = degrees * PI / 180;
  double c = 0, s = 0, term = 1;  // term = x^n / n!
  for (int n = 0; n < 60; ++n) {
    if (n % 4 == 0) c += term;
    if (n % 4 == 1) s += term;
    if (n % 4 == 2) c -= term;
    if (n % 4 == 3) s -= term;
    term = term * x / (n + 1);
  }
  return Rotation{c, s};
}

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
