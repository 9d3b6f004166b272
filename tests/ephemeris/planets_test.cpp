/*
 * Pins planetary longitudes at one moment to four decimals, then checks the Kepler solver by its
 * round counts and by putting its answers back into the equation. The inner planets count
 * centuries from 2000 and the outer ones from 1900, so 0 and 1.0 name the same instant.
 */
#include "ephemeris/planets.h"

#include <gtest/gtest.h>

#include "control/basic_math.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/pluto_series.h"

namespace zenqaro {
namespace {

constexpr double kFourDecimals = 0.00005;

TEST(EphemerisPlanets, InnerPlanetsAtJ2000) {
  const InnerLongitudes p = compute_inner_planets(0);
  EXPECT_NEAR(p.mercury, 271.9068, kFourDecimals);
  EXPECT_NEAR(p.venus, 241.5789, kFourDecimals);
  EXPECT_NEAR(p.mars, 327.9761, kFourDecimals);
}

TEST(EphemerisPlanets, OuterPlanetsAtT1900OfOne) {
  const OuterLongitudes p = compute_outer_planets(1.0);
  EXPECT_NEAR(p.jupiter, 25.2634, kFourDecimals);
  EXPECT_NEAR(p.saturn, 40.4032, kFourDecimals);
  // The correction is returned apart from the longitude, and the sum can leave 0 to 360, hence the
  // reduction.
  EXPECT_NEAR(mod_360(p.uranus + p.uranus_correction), 314.8208, kFourDecimals);
  EXPECT_NEAR(mod_360(p.neptune + p.neptune_correction), 303.2108, kFourDecimals);
}

TEST(EphemerisPlanets, PlutoSeriesAndPrecession) {
  const HeliocentricPosition h = pluto_series(1.0);
  EXPECT_NEAR(h.l, 249.8467, kFourDecimals);
  EXPECT_NEAR(h.b, 11.1677, kFourDecimals);
  EXPECT_NEAR(h.r, 30.2236, kFourDecimals);
  // One instant given three ways: centuries from 1900, centuries from 2000, and the day number.
  const PointLongitudes points = compute_point_longitudes(1.0, 0, 2451545);
  EXPECT_NEAR(points.longitude[PLUTO], 251.4501, kFourDecimals);
}

TEST(EphemerisPlanets, KeplerRoundsAtJ2000) {
  struct Case {
    InnerBody body;
    int rounds;
  };
  for (const Case c : {Case{InnerBody::earth, 2}, Case{InnerBody::mercury, 3},
                       Case{InnerBody::venus, 3}, Case{InnerBody::mars, 3}}) {
    const OrbitElements el = inner_elements(c.body, 0);
    EXPECT_EQ(solve_kepler(el.mean_anomaly, el.e).rounds, c.rounds) << static_cast<int>(c.body);
  }
  const OrbitElements mercury = inner_elements(InnerBody::mercury, 0);
  EXPECT_NEAR(mercury.mean_anomaly, 174.7947, 1e-12);
  // Worked in degrees: 175.6818 - 0.2056 * 57.2958 * sin(175.6818) is about 174.795, the mean
  // anomaly again.
  EXPECT_NEAR(solve_kepler(mercury.mean_anomaly, mercury.e).eccentric_anomaly, 175.6818,
              kFourDecimals);
}

TEST(EphemerisPlanets, KeplerSolvesTheEquationForEveryTableEccentricity) {
  for (double e : {0.0, 0.0068, 0.0167, 0.0934, 0.2056, 0.2447}) {
    for (double M = -720; M <= 720; M += 17.3) {
      const KeplerSolution s = solve_kepler(M, e);
      // The solution must stay on the same turn as M, negative or beyond 360; one reduced to a
      // single circle would leave a residual of whole turns.
      const double residual =
          s.eccentric_anomaly - e * (180 / PI) * sin_deg(s.eccentric_anomaly) - M;
      ASSERT_NEAR(residual, 0, 1e-6) << "e " << e << " M " << M;
      ASSERT_LE(s.rounds, 6);
    }
  }
}

}  // namespace
}  // namespace zenqaro
