// The chart's shared angle and time routines, and their number conventions.
#pragma once

#include <cmath>

namespace zenqaro {

// The one value of pi of every chart formula.
constexpr double PI = 3.1415926535;

// The tiny angle (single-precision 1.74533E-9) substituted for exact zeros.
constexpr double kTinyAngle = static_cast<double>(1.74533E-9f);

// INT: the floor, also for negative values.
inline double INT(double x) { return std::floor(x); }

// A decimal constant of seven or fewer significant digits, held as the nearest
// single-precision value widened to double, as the chart formulas hold them.
constexpr double sp(double x) { return static_cast<double>(static_cast<float>(x)); }

inline double rad_to_deg(double x) { return x * 180 / PI; }
inline double deg_to_rad(double x) { return x * PI / 180; }
inline double sin_deg(double x) { return std::sin(x * PI / 180); }

// Inverse sine from the arc tangent; at +-1 the natural limit +-PI/2.
double arc_sin(double x);
// Inverse cosine from the arc tangent: arccos x for 0 < x <= 1, arccos x - PI for x < 0;
// at 0 the natural limit PI/2.
double arc_cos(double x);

inline double mod_360(double x) { return x - INT(x / 360) * 360; }
// The angular distance of two longitudes, |a - b| folded into 0..180: the separation of two
// points, a point's distance from the Sun, a day's motion. (b - a is exactly -(a - b), so the
// fold gives the same bits for either order of its arguments.)
inline double folded_separation(double a, double b) {
  double d = std::fabs(a - b);
  if (d > 180) d = 360 - d;
  return d;
}
inline double round_2(double x) { return INT(x * 100 + 0.5) / 100; }

// H.MM (hours or degrees before the point, minutes as two decimals) and decimal forms.
inline double hm_to_decimal(double x) { return INT(x) + (x - INT(x)) * 100 / 60; }
inline double hm_to_decimal_rounded(double x) {
  return INT(x) + INT((x - INT(x)) * 100 + 0.5) / 60;
}
inline double decimal_to_hm(double x) { return INT(x) + (x - INT(x)) * 60 / 100; }

struct Polar {
  double r;
  double a;  // radians, 0 <= a < 2*PI
};
struct Rect {
  double x;
  double y;
};
// Rectangular to polar; y = 0 becomes the tiny angle, x = 0 gives PI/2 or 3*PI/2.
Polar rect_to_polar(double x, double y);
// Polar to rectangular; a = 0 becomes the tiny angle.
Rect polar_to_rect(double r, double a);

struct SignPosition {
  int sign;    // 1 = Aries .. 12 = Pisces
  int degree;  // whole degrees within the sign
  int minute;  // rounded minutes, at most 59
};
SignPosition split_longitude(double w);

}  // namespace zenqaro
