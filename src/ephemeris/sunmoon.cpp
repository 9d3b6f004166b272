/*
 * Computes the longitudes of the Sun and the Moon by adding tabulated sine and cosine series to
 * mean elements that are polynomials in time. compute_sun sums one table for each perturbing
 * planet through solar_perturbations, while compute_moon sums its own table through lunar_terms
 * and also derives the nodes. The two share no state and each works out its own mean elements from
 * T. Angles are in degrees and amplitudes in arcseconds, converted as they are summed.
 */
#include "ephemeris/sunmoon.h"

#include <array>

#include "control/basic_math.h"
#include "ephemeris/rotation.h"

namespace zenqaro {

namespace {

// Degrees in one arcsecond: the largest lunar amplitude, 22639.55, becomes about 6.289 degrees.
constexpr double kArcsecond = 1.0 / 3600;

// One perturbation of the Sun by a planet: amplitude (arcseconds) times the cosine of
// phase + planet_multiple * planet's argument + sun_multiple * Sun's mean anomaly.
struct SolarTerm {
  double amplitude;
  double phase;
  int planet_multiple;
  int sun_multiple;
  // The sum reads this and not the phase, so the two must agree; term() derives both from one
  // argument.
  Rotation phase_rotation;  // cosine and sine of the phase
};

// Being constexpr, it lets the tables hold finished phase rotations, so no phase costs a sine or
// cosine at run time. Phases should stay within 0..360, where the power series of
// constant_rotation keeps its accuracy.
constexpr SolarTerm term(double amplitude, double phase, int planet_multiple, int sun_multiple) {
  return SolarTerm{amplitude, phase, planet_multiple, sun_multiple, constant_rotation(phase)};
}

// The first row reads 4.838 arcseconds times the cosine of 299.102 + V - M. The last row's -8 is
// the largest solar multiple of the four tables and sets the size of the rotation table for M.
constexpr std::array<SolarTerm, 12> kVenusTerms{{
    term(sp(4.838), sp(299.102), 1, -1),
    term(sp(0.116), sp(148.9), 2, -1),
    term(sp(5.526), sp(148.313), 2, -2),
    term(sp(2.497), sp(315.943), 2, -3),
    term(sp(0.666), sp(177.71), 3, -3),
    term(sp(1.559), sp(345.253), 3, -4),
    term(sp(1.024), sp(318.15), 3, -5),
    term(sp(0.21), sp(206.2), 4, -4),
    term(sp(0.144), sp(195.4), 4, -5),
    term(sp(0.152), sp(343.8), 4, -6),
    term(sp(0.123), sp(195.3), 5, -7),
    term(sp(0.154), sp(359.6), 5, -8),
}};

// Here the planet's multiples are the negative ones, down to -7, so the rotations passed with this
// table must reach 7.
constexpr std::array<SolarTerm, 11> kMarsTerms{{
    term(sp(0.273), sp(217.7), -1, 1),
    term(sp(2.043), sp(343.888), -2, 2),
    term(sp(1.77), sp(200.402), -2, 1),
    term(sp(0.129), sp(294.2), -3, 3),
    term(sp(0.425), sp(338.88), -3, 2),
    term(sp(0.5), sp(105.18), -4, 3),
    term(sp(0.585), sp(334.06), -4, 2),
    term(sp(0.204), sp(100.8), -5, 3),
    term(sp(0.154), sp(227.4), -6, 4),
    term(sp(0.101), sp(96.3), -6, 3),
    term(sp(0.106), sp(222.7), -7, 4),
}};

// The row with a solar multiple of 0 depends on the planet alone: entry 0 of the rotation table is
// the identity and leaves the product unchanged.
constexpr std::array<SolarTerm, 8> kJupiterTerms{{
    term(sp(0.163), sp(198.6), -1, 2),
    term(sp(7.208), sp(179.532), -1, 1),
    term(sp(2.6), sp(263.217), -1, 0),
    term(sp(2.731), sp(87.145), -2, 2),
    term(sp(1.61), sp(109.493), -2, 1),
    term(sp(0.164), sp(170.5), -3, 3),
    term(sp(0.556), sp(82.65), -3, 2),
    term(sp(0.21), sp(98.5), -3, 1),
}};

constexpr std::array<SolarTerm, 4> kSaturnTerms{{
    term(sp(0.419), sp(100.58), -1, 1),
    term(sp(0.32), sp(269.46), -1, 0),
    term(sp(0.108), sp(290.6), -2, 2),
    term(sp(0.112), sp(293.6), -2, 1),
}};

// The periodic series are summed from each argument's sine and cosine taken once: the
// multiples of an argument and the sums of arguments are products of its rotations.
template <size_t N, int K>
double solar_perturbations(const std::array<SolarTerm, N>& terms,
                                  const RotationMultiples<K>& planet,
                                  const RotationMultiples<8>& M) {
  // K is deduced from the planet's rotation table and nothing checks it against the rows: each
  // planet_multiple must lie in -K..K and each sun_multiple in -8..8.
  double sum = 0;
  for (const SolarTerm& t : terms) {
    sum += t.amplitude * kArcsecond *
           (t.phase_rotation * planet[t.planet_multiple] * M[t.sun_multiple]).cos;
  }
  return sum;
}

// One term of the lunar longitude: amplitude (arcseconds) times the sine of
// d*D + m*M + a*M' + f*F.
struct LunarTerm {
  // The multiples index the tables built in lunar_terms, which allow up to 6 for d, 2 for m, 4 for
  // a and 2 for f, with either sign.
  int d, m, a, f;
  double amplitude;
};

// The row {2, 0, -1, 0} contributes 4586.47 arcseconds, about 1.274 degrees, times the sine of 2D
// - M'.
constexpr std::array<LunarTerm, 70> kLunarTerms{{
    {0, 0, 1, 0, sp(22639.55)},   // 1
    {0, 0, 2, 0, sp(769.02)},
    {1, 0, 0, 0, sp(-125.15)},
    {2, 0, 0, 0, sp(2369.912)},
    {0, 1, 0, 0, sp(-668.15)},    // 5
    {0, 0, 0, 2, sp(-411.61)},
    {2, 0, -2, 0, sp(211.66)},
    {2, 0, -1, 0, sp(4586.47)},
    {2, 0, 1, 0, sp(191.95)},
    {2, -1, 0, 0, sp(165.15)},    // 10
    {2, -1, -1, 0, sp(205.96)},
    {0, 1, 1, 0, sp(-109.67)},
    {0, -1, 1, 0, sp(147.69)},
    {-2, 0, 0, 2, sp(-55.17)},
    {0, 0, 1, 2, sp(-45.099)},    // 15
    {0, 0, 1, -2, sp(39.53)},
    {-4, 0, 1, 0, sp(-38.43)},
    {0, 0, 3, 0, sp(36.12)},
    {-4, 0, 2, 0, sp(-30.77)},
    {-2, -1, 1, 0, sp(28.48)},    // 20
    {2, 1, 0, 0, sp(-24.42)},
    {-1, 0, 1, 0, sp(18.61)},
    {1, 1, 0, 0, sp(18.02)},
    {2, -1, 1, 0, sp(14.58)},
    {2, 0, 2, 0, sp(14.39)},      // 25
    {4, 0, 0, 0, sp(13.9)},
    {-2, 0, 3, 0, sp(-13.19)},
    {0, -1, 2, 0, sp(9.7)},
    {-2, 0, 1, -2, sp(9.37)},
    {-2, 1, 2, 0, sp(-8.63)},     // 30
    {1, 0, 1, 0, sp(-8.47)},
    {-2, 2, 0, 0, sp(-8.096)},
    {0, 1, 2, 0, sp(-7.65)},
    {0, 2, 0, 0, sp(-7.49)},
    {-2, 2, 1, 0, sp(-7.41)},     // 35
    {2, 0, 1, -2, sp(-6.38)},
    {2, 0, 0, 2, sp(-5.74)},
    {-4, 1, 1, 0, sp(-4.39)},
    {0, 0, 2, 2, sp(-3.99)},
    {-3, 0, 1, 0, sp(3.22)},      // 40
    {2, 1, 1, 0, sp(-2.92)},
    {-4, 1, 2, 0, sp(-2.74)},
    {-2, -1, 2, 0, sp(-2.49)},
    {0, -2, 1, 0, sp(2.58)},
    {-2, -2, 1, 0, sp(2.53)},     // 45
    {-2, 1, 0, 2, sp(-2.15)},
    {0, 0, 4, 0, sp(1.94)},
    {-4, 1, 0, 0, sp(-1.88)},
    {-1, 0, 2, 0, sp(1.75)},
    {2, 1, 0, -2, sp(-1.44)},     // 50
    {0, 0, 2, -2, sp(-1.298)},
    {1, 1, 1, 0, sp(1.27)},
    {-3, 0, 2, 0, sp(1.23)},
    {-4, 0, 3, 0, sp(-1.19)},
    {2, -1, 2, 0, sp(1.18)},      // 55
    {0, 2, 1, 0, sp(-1.17)},
    {-1, -1, 1, 0, sp(-1.09)},
    {2, 0, 3, 0, sp(1.06)},
    {1, 0, 2, 0, sp(-0.59)},
    {2, 0, 1, 2, sp(-0.99)},      // 60
    {-2, 0, 4, 0, sp(-0.95)},
    {-6, 0, 2, 0, sp(-0.57)},
    {-4, 0, 1, 0, sp(0.64)},
    {-1, 1, 0, 0, sp(0.56)},
    {2, -2, 1, 0, sp(0.76)},      // 65
    {-1, 0, 0, 2, sp(0.58)},
    {0, 1, 3, 0, sp(-0.55)},
    {0, -1, 3, 0, sp(0.68)},
    {-2, 0, 2, 2, sp(0.557)},
    {-2, 0, 2, -2, sp(0.538)},    // 70
}};

double lunar_terms(double D, double M, double Mm, double F) {
  const RotationMultiples<6> d(D);
  const RotationMultiples<2> m(M);
  const RotationMultiples<4> a(Mm);
  const RotationMultiples<2> f(F);
  double sum = 0;
  for (const LunarTerm& t : kLunarTerms) {
    // The product of the four rotations has the angle d*D + m*M + a*M' + f*F, of which only the
    // sine is needed.
    sum += t.amplitude * kArcsecond * (d[t.d] * m[t.m] * a[t.a] * f[t.f]).sin;
  }
  return sum;
}

}  // namespace

double compute_sun(double T) {
  const double s = kArcsecond;
  // Long-period terms, added to the mean longitude and the mean anomaly.
  const double P = (sp(1.882) - sp(0.016) * T) * s * sin_deg(sp(57.24) + sp(150.27) * T) +
                   sp(6.4) * s * sin_deg(sp(231.19) + sp(20.2) * T) +
                   sp(0.266) * s * sin_deg(sp(31.8) + 119 * T);
  // The yearly motion is split into whole degrees and arcseconds: 2768.13 arcseconds are 0.768925
  // degree, so the rate is 36000.768925 degrees a century. P goes into both L and M, so it leaves
  // their difference, the direction of the perigee, unmoved.
  const double L = mod_360(279.6966778 + 36000 * T + sp(2768.13) * s * T +
                           sp(1.089) * s * T * T +
                           sp(0.202) * s * sin_deg(sp(315.6) + sp(893.3) * T) + P);
  const double M =
      mod_360(358.4758333 + 35999 * T + sp(179.1) * s * T - sp(0.54) * s * T * T + P);
  const double V = mod_360(sp(212.45) + 58517.493 * T);
  const double R = mod_360(sp(319.58) + 19139.977 * T);
  const double S = mod_360(sp(175.6) + sp(1221.794) * T);
  // Besides its steady motion this angle swings slowly by up to 1300 arcseconds, about 0.361
  // degree.
  const double J =
      mod_360(sp(225.28) + sp(3034.583) * T + 1300 * s * sin_deg(sp(133.775) + sp(39.804) * T));
  // The Moon's mean longitude less the Sun's, as in compute_moon but without the terms in T
  // squared: 270.434164 - 279.696678 + 360 = 350.737486.
  const double D = mod_360(350.737486 + 445267.114217 * T);
  const double A = mod_360(296.104608 + 477198.849108 * T);

  // One table of multiples of M serves the equation of the centre, all four planets and the last
  // lunar term.
  const RotationMultiples<8> m(M);
  // At T = 0 and M = 90 the three sines are 1, 0 and -1, which gives 6909.003 arcseconds, about
  // 1.919 degrees.
  const double centre = (sp(6910.057) - sp(17.24) * T) * s * m[1].sin +
                        (sp(72.338) - sp(0.361) * T) * s * m[2].sin + sp(1.054) * s * m[3].sin;
  // The size of each rotation table is the largest planet multiple in the matching term table;
  // adding a row with a higher one means raising it here.
  const double planets = solar_perturbations(kVenusTerms, RotationMultiples<5>(V), m) +
                         solar_perturbations(kMarsTerms, RotationMultiples<7>(R), m) +
                         solar_perturbations(kJupiterTerms, RotationMultiples<3>(J), m) +
                         solar_perturbations(kSaturnTerms, RotationMultiples<2>(S), m);
  // Products with these give the sums and differences of angles: d * a has the angle D + A, d *
  // a.inverse() has D - A, and d * m[-1] has D - M.
  const Rotation d = Rotation::of_degrees(D), a = Rotation::of_degrees(A);
  const double moon = (sp(6.454) * d.sin + sp(0.177) * (d * a).sin -
                       sp(0.424) * (d * a.inverse()).sin + sp(0.172) * (d * m[-1]).sin) *
                      s;
  // Only L was reduced, so the sum can leave 0..360: an L of 359.5 with corrections of 1.5 returns
  // 361.
  return L + centre + planets + moon;
}

MoonPosition compute_moon(double T) {
  const double s = kArcsecond;
  const double T2 = T * T;
  double Lm = 270.434164 + 481267.883142 * T - sp(0.001133) * T2;  // mean longitude
  double Mm = 296.104608 + 477198.849108 * T + sp(0.009192) * T2;  // mean anomaly
  const double node = 259.183275 - 1934.142008 * T + sp(0.002078) * T2;
  // Purely polynomial, without the periodic terms that compute_sun adds to its L and M, so the two
  // functions' values differ slightly.
  double L = 279.696678 + 36000.768925 * T + sp(0.000303) * T2;  // the Sun's mean longitude
  double M = 358.475833 + 35999.04975 * T - sp(0.00015) * T2;    // the Sun's mean anomaly

  // The true node from the unreduced elements, in arcseconds.
  const double N = 3600 * node + 5392 * sin_deg(2 * (L - node)) - 541 * sin_deg(M) -
                   442 * sin_deg(2 * (Lm - L)) + 423 * sin_deg(2 * (Lm - node)) -
                   291 * sin_deg(2 * Mm - 2 * (Lm - node));

  // The node keeps its unreduced value, and the true node built on it does too. At T = 1 the node
  // is about -1674.957 degrees while mean_node becomes about 125.043, so the two results can
  // differ by whole turns.
  Lm = mod_360(Lm);
  Mm = mod_360(Mm);
  L = mod_360(L);
  M = mod_360(M);
  const double mean_node = mod_360(node);
  // D and F may be negative, which does no harm: they enter only through integer multiples inside
  // sines and cosines, where a whole turn changes nothing.
  const double D = Lm - L;
  const double F = Lm - mean_node;

  // The amplitudes add up to 19.166 arcseconds, so this shifts the longitude by less than 0.0054
  // degree.
  const double nutation = (sp(-17.2) * sin_deg(mean_node) + sp(0.206) * sin_deg(2 * mean_node) -
                           sp(1.319) * sin_deg(2 * L) - sp(0.227) * sin_deg(2 * Lm) +
                           sp(0.143) * sin_deg(M) + sp(0.071) * sin_deg(Mm)) *
                          s;
  const double terms = lunar_terms(D, M, Mm, F);
  return MoonPosition{terms + nutation + Lm, N / 3600, mean_node};
}

}  // namespace zenqaro
