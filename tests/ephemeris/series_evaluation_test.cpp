// The cached evaluation (each argument's sine and cosine taken once, multiples and sums
// built from them) against the direct evaluation of every term.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "angle_matchers.h"
#include "ephemeris/jupiter_saturn_series.h"
#include "ephemeris/planets.h"
#include "ephemeris/pluto_series.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {
namespace {

using testing::circle_distance;

constexpr double kAgreement = 1e-9;  // degrees
constexpr SeriesEvaluation kCached = SeriesEvaluation::cached;
constexpr SeriesEvaluation kDirect = SeriesEvaluation::direct;

// Julian centuries from 1900: the years 1500 to 2300 closely, and a few far ones.
std::vector<double> sample_times() {
  std::vector<double> times;
  for (double T = -4; T <= 4; T += 0.0173) times.push_back(T);
  for (double T : {-29.0, -15.5, 20.25, 40.0, 81.0}) times.push_back(T);
  return times;
}

TEST(EphemerisSeriesEvaluation, SunAndMoonAgreeWithTheTermByTermSums) {
  for (double T : sample_times()) {
    ASSERT_LE(circle_distance(compute_sun(T, kCached), compute_sun(T, kDirect)), kAgreement) << T;
    const MoonPosition cached = compute_moon(T, kCached), direct = compute_moon(T, kDirect);
    ASSERT_LE(circle_distance(cached.longitude, direct.longitude), kAgreement) << T;
    ASSERT_EQ(cached.true_node, direct.true_node);
    ASSERT_EQ(cached.mean_node, direct.mean_node);
  }
}

TEST(EphemerisSeriesEvaluation, PlanetsAgreeWithTheTermByTermSums) {
  for (double T : sample_times()) {
    const InnerLongitudes ic = compute_inner_planets(T - 1, kCached);
    const InnerLongitudes id = compute_inner_planets(T - 1, kDirect);
    ASSERT_LE(circle_distance(ic.mercury, id.mercury), kAgreement) << T;
    ASSERT_LE(circle_distance(ic.venus, id.venus), kAgreement) << T;
    ASSERT_LE(circle_distance(ic.mars, id.mars), kAgreement) << T;

    const OuterLongitudes oc = compute_outer_planets(T, kCached);
    const OuterLongitudes od = compute_outer_planets(T, kDirect);
    ASSERT_LE(circle_distance(oc.jupiter, od.jupiter), kAgreement) << T;
    ASSERT_LE(circle_distance(oc.saturn, od.saturn), kAgreement) << T;
    ASSERT_LE(circle_distance(oc.uranus, od.uranus), kAgreement) << T;
    ASSERT_LE(circle_distance(oc.neptune, od.neptune), kAgreement) << T;
    ASSERT_LE(circle_distance(oc.pluto, od.pluto), kAgreement) << T;
    ASSERT_NEAR(oc.uranus_correction, od.uranus_correction, kAgreement) << T;
    ASSERT_NEAR(oc.neptune_correction, od.neptune_correction, kAgreement) << T;

    const HeliocentricPosition pc = pluto_series(T, kCached), pd = pluto_series(T, kDirect);
    ASSERT_LE(circle_distance(pc.l, pd.l), kAgreement) << T;
    ASSERT_NEAR(pc.b, pd.b, kAgreement) << T;
    ASSERT_NEAR(pc.r, pd.r, 1e-9) << T;
  }
}

TEST(EphemerisSeriesEvaluation, GreatInequalityAgreesTermByTerm) {
  for (double T : sample_times()) {
    const OuterArguments args = outer_arguments(T);
    const GreatInequality c = great_inequality(args, kCached), d = great_inequality(args, kDirect);
    for (const auto& [pc, pd] : {std::pair{c.jupiter, d.jupiter}, std::pair{c.saturn, d.saturn}}) {
      ASSERT_NEAR(pc.A, pd.A, 1e-12) << T;
      ASSERT_NEAR(pc.D, pd.D, 1e-12) << T;
      ASSERT_NEAR(pc.B, pd.B, 1e-8) << T;  // units of 1e-7
      ASSERT_NEAR(pc.C, pd.C, 1e-8) << T;  // units of 1e-6 AU
    }
    const ElementPerturbation j = jupiter_perturbation(args, kDirect);
    ASSERT_EQ(j.A, d.jupiter.A);
    ASSERT_EQ(saturn_perturbation(args, kCached).B, c.saturn.B);
  }
}

}  // namespace
}  // namespace zenqaro
