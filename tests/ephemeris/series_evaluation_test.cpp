// The periodic series as the chart sums them (each argument's sine and cosine taken once, its
// multiples and the sums of arguments built as products of rotations), from 1500 to 2300 and
// at a few far dates: against Swiss Ephemeris where its ephemeris reaches, and beyond it
// against the daily motions the Sun, the Moon and the planets can have.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "angle_matchers.h"
#include "control/basic_math.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/planets.h"
#include "ephemeris/sunmoon.h"
#include "swiss_reference.h"

namespace zenqaro {
namespace {

using testing::circle_distance;
using testing::kGeometricOfDate;
using testing::kJd1900;
using testing::kWithNutation;
using testing::reference_at;
using testing::Scatter;
using testing::year_of;

// Every series at one moment, T in Julian centuries from 1900.
struct SeriesAt {
  explicit SeriesAt(double T)
      : sun(mod_360(compute_sun(T))),
        moon(compute_moon(T)),
        inner(compute_inner_planets(T - 1)),
        outer(compute_outer_planets(T)) {}
  double sun;
  MoonPosition moon;
  InnerLongitudes inner;
  OuterLongitudes outer;
};

double julian_date_of(double T) { return kJd1900 + 36525 * T; }

struct SeriesCase {
  const char* name;
  double (*ours)(const SeriesAt&);
  int reference_body;
  int reference_flags;
  double max_tolerance, rms_tolerance;  // degrees
};

// From 1500 to 2300 the differences stay near those of 1800 to 2100 (measured maxima in
// degrees: Sun 0.0012, Moon 0.021, Mercury 0.012, Venus 0.019, Mars 0.053, Jupiter 0.012,
// Saturn 0.047, Uranus 0.016, Neptune 0.017, mean node 0.0069, true node 0.30); a sum that
// lost a term, or its precision far from 1900, would stand out above them.
TEST(EphemerisSeries, FollowTheReferenceFrom1500To2300) {
  const std::vector<SeriesCase> cases = {
      {"Sun", [](const SeriesAt& s) { return s.sun; }, SE_SUN, kGeometricOfDate, 0.0014, 0.0006},
      {"Moon", [](const SeriesAt& s) { return mod_360(s.moon.longitude); }, SE_MOON,
       kWithNutation, 0.023, 0.0066},
      {"Mercury", [](const SeriesAt& s) { return s.inner.mercury; }, SE_MERCURY,
       kGeometricOfDate, 0.014, 0.004},
      {"Venus", [](const SeriesAt& s) { return s.inner.venus; }, SE_VENUS, kGeometricOfDate,
       0.021, 0.0048},
      {"Mars", [](const SeriesAt& s) { return s.inner.mars; }, SE_MARS, kGeometricOfDate, 0.06,
       0.011},
      {"Jupiter", [](const SeriesAt& s) { return s.outer.jupiter; }, SE_JUPITER,
       kGeometricOfDate, 0.014, 0.005},
      {"Saturn", [](const SeriesAt& s) { return s.outer.saturn; }, SE_SATURN, kGeometricOfDate,
       0.052, 0.0165},
      {"Uranus",
       [](const SeriesAt& s) {
         return corrected_longitude(s.outer.uranus, s.outer.uranus_correction);
       },
       SE_URANUS, kGeometricOfDate, 0.018, 0.0062},
      {"Neptune",
       [](const SeriesAt& s) {
         return corrected_longitude(s.outer.neptune, s.outer.neptune_correction);
       },
       SE_NEPTUNE, kGeometricOfDate, 0.0185, 0.009},
      {"mean node", [](const SeriesAt& s) { return s.moon.mean_node; }, SE_MEAN_NODE,
       kGeometricOfDate, 0.0077, 0.0041},
      {"true node", [](const SeriesAt& s) { return mod_360(s.moon.true_node); }, SE_TRUE_NODE,
       kGeometricOfDate, 0.33, 0.087},
  };
  std::vector<SeriesAt> series;
  std::vector<double> dates;
  for (double T = -4; T <= 4; T += 0.0173) {
    series.emplace_back(T);
    dates.push_back(julian_date_of(T));
  }
  for (const SeriesCase& c : cases) {
    Scatter scatter;
    for (size_t k = 0; k < dates.size(); ++k) {
      const double reference = reference_at(dates[k], c.reference_body, c.reference_flags).longitude;
      scatter.add(circle_distance(c.ours(series[k]), reference), year_of(dates[k]));
    }
    EXPECT_LE(scatter.max(), c.max_tolerance) << c.name << ": " << scatter.text();
    EXPECT_LE(scatter.rms(), c.rms_tolerance) << c.name << ": " << scatter.text();
  }
}

// The geocentric motion in a day, going the shorter way round.
double daily_motion(double today, double next_day) { return circle_distance(today, next_day); }

// From the years -1000 and 350 to 3925, 5900 and 10000 the series run far from their epoch,
// with arguments of millions of degrees: the Sun still moves about a degree a day, the Moon 12
// to 15 degrees, and no planet faster than it ever can (Mercury 2.2 degrees a day, Venus 1.3,
// Mars 0.8, Jupiter 0.25, Saturn 0.14, Uranus and Neptune less than 0.07, Pluto 0.05).
TEST(EphemerisSeries, FarFromTheEpochTheBodiesKeepTheirPace) {
  for (double T : {-29.0, -15.5, 20.25, 40.0, 81.0}) {
    const SeriesAt now(T), next(T + kOneDay);
    const double sun = mod_360(next.sun - now.sun);
    EXPECT_GT(sun, 0.95) << T;
    EXPECT_LT(sun, 1.03) << T;
    const double moon = mod_360(next.moon.longitude - now.moon.longitude);
    EXPECT_GT(moon, 11.5) << T;
    EXPECT_LT(moon, 15.5) << T;
    EXPECT_LE(circle_distance(now.moon.true_node, now.moon.mean_node), 7089.0 / 3600) << T;
    EXPECT_LT(daily_motion(now.inner.mercury, next.inner.mercury), 2.3) << T;
    EXPECT_LT(daily_motion(now.inner.venus, next.inner.venus), 1.3) << T;
    EXPECT_LT(daily_motion(now.inner.mars, next.inner.mars), 0.8) << T;
    EXPECT_LT(daily_motion(now.outer.jupiter, next.outer.jupiter), 0.25) << T;
    EXPECT_LT(daily_motion(now.outer.saturn, next.outer.saturn), 0.14) << T;
    EXPECT_LT(daily_motion(now.outer.uranus, next.outer.uranus), 0.07) << T;
    EXPECT_LT(daily_motion(now.outer.neptune, next.outer.neptune), 0.07) << T;
    EXPECT_LT(daily_motion(now.outer.pluto, next.outer.pluto), 0.05) << T;
  }
}

}  // namespace
}  // namespace zenqaro
