/*
 * Builds inverse sine and cosine on the arctangent, converts between rectangular and polar form in
 * radians, and splits a longitude in degrees into sign, degree and minute.
 */
#include "control/basic_math.h"

namespace zenqaro {

double arc_sin(double x) {
  const double d = 1 - x * x;
  if (d <= 0) return x > 0 ? PI / 2 : -PI / 2;
  return std::atan(x / std::sqrt(d));
}

double arc_cos(double x) {
  if (x == 0) return PI / 2;
  const double d = 1 - x * x;
  return std::atan(std::sqrt(d > 0 ? d : 0) / x);
}

Polar rect_to_polar(double x, double y) {
  if (y == 0) y = kTinyAngle;
  Polar p{std::sqrt(x * x + y * y), 0};
  if (x == 0) {
    p.a = y > 0 ? PI / 2 : 3 * PI / 2;
    return p;
  }
  p.a = std::atan(y / x);
  // Brings the angle into its quadrant: x = 1, y = -1 goes from -PI/4 through 3PI/4 to 7PI/4.
  if (p.a < 0) p.a += PI;
  if (y < 0) p.a += PI;
  return p;
}

Rect polar_to_rect(double r, double a) {
  if (a == 0) a = kTinyAngle;
  return Rect{std::cos(a) * r, std::sin(a) * r};
}

SignPosition split_longitude(double w) {
  const double L = INT(w);
  SignPosition s{};
  s.sign = static_cast<int>(INT(L / 30)) + 1;
  s.degree = static_cast<int>(INT(round_2((L / 30 - INT(L / 30)) * 30)));
  s.minute = static_cast<int>(INT((w - L) * 60 + 0.5));
  // Rounding can reach 60, as 12.995 does; the minute is held at 59 without a carry.
  if (s.minute >= 60) s.minute = 59;
  return s;
}

}  // namespace zenqaro
