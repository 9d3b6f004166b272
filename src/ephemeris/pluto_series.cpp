/*
 * Adds periodic terms to a uniformly moving longitude and to a constant latitude and radius, which
 * gives Pluto's heliocentric position. pluto_series turns the time into three angles,
 * sums_of_terms builds the rotations of their multiples once, and Sums gathers the table rows
 * weighted by their coefficients. The sums stay in millionths until the result is put together.
 * Nothing is kept between calls.
 */
#include "ephemeris/pluto_series.h"

#include <array>

#include "control/basic_math.h"
#include "ephemeris/rotation.h"

namespace zenqaro {

namespace {

// Multipliers of the argument j*J + s*S + p*P and the sine and cosine coefficients of the
// longitude and latitude (1e-6 degree) and of the radius (1e-6 astronomical unit).
struct PlutoTerm {
  // These index the rotation tables of sums_of_terms without a bounds check, so |j| and |s| must
  // not exceed 2 nor |p| exceed 6; a larger multiple needs a larger table there.
  int j, s, p;
  double lon_sin, lon_cos, lat_sin, lat_cos, rad_sin, rad_cos;
};

constexpr std::array<PlutoTerm, 32> kPlutoTerms{{
    {0, 0, 1, -19977972, 19667536, -5323113, -15024245, 6623876, 6955990},  // 1
    {0, 0, 2, 987114, -4939350, 3497557, 1735457, -1181808, -54836},
    {0, 0, 3, 577978, 1226898, -1059559, 299464, 163227, -139603},
    {0, 0, 4, -334695, -201966, 189102, -285383, -3644, 48144},
    {0, 0, 5, 130519, -29025, 14231, 101218, -6268, -8851},  // 5
    {0, 0, 6, -39851, 28968, -29164, -27461, 3111, -408},
    {0, 1, -1, 20387, -9832, 4935, 11282, -621, 2223},
    {0, 1, 0, -3986, -4954, 312, -128, 438, 450},
    {0, 1, 1, -5817, -3365, 2057, -904, -153, 61},
    {0, 1, 2, -3903, 2895, 19, -674, -3, 79},  // 10
    {0, 1, 3, -738, 3443, -307, -576, 50, 54},
    {0, 2, -2, 1234, 472, -65, 39, -1, -22},
    {0, 2, -1, 1101, -894, -97, 208, 84, -48},
    {0, 2, 0, 625, -1214, 0, -160, -30, 61},
    {1, -1, 0, 2485, -486, -177, 259, 26, -39},  // 15
    {1, -1, 1, 852, -1407, 15, 235, -19, -40},
    {1, 0, -3, -948, 1073, 578, -293, -321, 42},
    {1, 0, -2, -2309, -1024, -294, 694, 797, -792},
    {1, 0, -1, 7047, 770, 156, 201, -4, 4564},
    {1, 0, 0, 1184, -344, 294, 829, 852, 855},  // 20
    {1, 0, 1, 394, -55, -123, -31, -88, -82},
    {1, 0, 2, 119, -264, 0, 0, 21, -12},
    {1, 0, 3, -46, -156, 0, 0, -14, 6},
    {1, 0, 4, -77, -33, 0, 0, 0, 0},
    {1, 1, -3, -34, -26, 0, 0, 0, 0},  // 25
    {1, 1, -2, -43, 0, 0, 0, 0, 0},
    {1, 1, -1, -15, 21, 0, 0, 0, 0},
    {2, 0, -3, 10, 22, 0, 0, -6, 1},
    {2, 0, -2, -57, -32, 0, 0, 0, 0},
    {2, 0, -1, 158, -43, 0, 0, 25, 107},  // 30
    {2, 1, -2, 0, 0, 0, 0, 13, -23},
    {2, 0, 0, 0, 0, 0, 0, 25, 16},
}};

struct Sums {
  double l = 0, b = 0, r = 0;
  void add(const PlutoTerm& t, double sin_a, double cos_a) {
    l += t.lon_sin * sin_a + t.lon_cos * cos_a;
    b += t.lat_sin * sin_a + t.lat_cos * cos_a;
    r += t.rad_sin * sin_a + t.rad_cos * cos_a;
  }
};

// Each term's argument as the product of the rotations of its multiples of J, S and P.
Sums sums_of_terms(double J, double S, double P) {
  const RotationMultiples<2> j(J);
  const RotationMultiples<2> s(S);
  const RotationMultiples<6> p(P);
  Sums sums;
  for (const PlutoTerm& t : kPlutoTerms) {
    // Multiplying rotations adds their angles, so the row {1, 0, -3} gives the sine and cosine of
    // J - 3P without a further trigonometric call.
    const Rotation a = j[t.j] * s[t.s] * p[t.p];
    sums.add(t, a.sin, a.cos);
  }
  return sums;
}

}  // namespace

HeliocentricPosition pluto_series(double T) {
  const double J = mod_360(sp(238.74) + 3034.9057 * T);
  const double S = mod_360(sp(267.26) + 1222.1138 * T);
  const double P = mod_360(sp(93.48) + sp(144.96) * T);
  const Sums sums = sums_of_terms(J, S, P);
  // The steady motion uses T itself and not the reduced P, so the longitude is not brought into
  // 0..360: at T = 1 it is 238.257471 degrees before the periodic part. A longitude coefficient of
  // 7047 adds at most 0.007047 degree.
  return HeliocentricPosition{93.297471 + sp(144.96) * T + sums.l * 1e-6,
                              sp(-3.909434) + sums.b * 1e-6, 40.724725 + sums.r * 1e-6};
}

}  // namespace zenqaro
