// The perfection search on the program's own ephemeris, over charts drawn at random from a
// fixed seed: every reported aspect is exact at its moment, and none came earlier.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ephemeris/chart_steps.h"
#include "program/ephemeris_future.h"
#include "report/perfection_search.h"
#include "support/september_1990_chart.h"

namespace zenqaro {
namespace {

// Brings a difference into -180 to 180, so that nearness works across 0 degrees: 358 becomes -2.
double wrap_180(double x) { return std::remainder(x, 360.0); }

// The first five are the separations from 0 to 180. The last three are 120, 90 and 60 seen from
// the other side (240 is -120), needed where the sign of the difference is kept.
constexpr double kAngles[] = {0, 60, 90, 120, 180, 240, 270, 300};

ChartState random_chart(std::mt19937& rng) {
  ChartState chart = testing::entered_september_1990_chart();
  chart.chart_year = std::uniform_int_distribution<int>(1600, 2400)(rng);
  chart.chart_month = std::uniform_int_distribution<int>(1, 12)(rng);
  // Stopping at 28 keeps the date valid in every month. The order of the draws matters too: moving
  // one changes every chart that follows from the seed.
  chart.chart_day = std::uniform_int_distribution<int>(1, 28)(rng);
  chart.time_zone = std::uniform_int_distribution<int>(-12, 12)(rng);
  const double local_hours = std::uniform_real_distribution<double>(0, 24)(rng);
  // The zone is added to local time, and the result may leave 0 to 1: 2 hours in zone -12 gives
  // -10/24, a moment on the day before.
  chart.gmt_day_fraction = (local_hours + chart.time_zone) / 24;
  cast_chart(chart);
  return chart;
}

// The seven planets on a grid: every 0.01 day for the Moon's first three days, every
// 0.05 day after that.
struct Grid {
  std::vector<double> times;
  std::vector<std::array<double, 7>> longitudes;
};
Grid sample(EphemerisFuture& future, double until) {
  Grid g;
  // Runs a little past the end, so the last interval before it is covered.
  for (double t = 0; t <= until + 0.05;) {
    std::array<double, 7> l{};
    for (size_t i = 0; i < 7; ++i) l[i] = future.longitude(kSevenPlanets[i], t);
    g.times.push_back(t);
    g.longitudes.push_back(l);
    t += t < 3 ? 0.01 : 0.05;
  }
  return g;
}

TEST(PerfectionOnRandomCharts, AspectsAreExactAndTheFirstOfTheirPair) {
  std::mt19937 rng(25);
  size_t aspects_seen = 0;
  for (int n = 0; n < 12; ++n) {
    ChartState chart = random_chart(rng);
    SCOPED_TRACE("chart " + std::to_string(n) + " of " + std::to_string(chart.chart_year));
    EphemerisFuture future(chart);
    for (int p : kSevenPlanets)
      EXPECT_NEAR(wrap_180(future.longitude(p, 0) - chart.point_longitude[p]), 0, 1e-9);
    const CivilDate today = future.date_after(0);
    EXPECT_EQ(today.day, chart.chart_day);
    EXPECT_EQ(today.month, chart.chart_month);
    EXPECT_EQ(today.year, chart.chart_year);

    const PerfectionSearch search = search_perfections(future);
    aspects_seen += search.aspects.size();
    double latest = 0;
    for (size_t i = 0; i < 7; ++i)
      for (size_t j = i + 1; j < 7; ++j) {
        const double w = search.window(kSevenPlanets[i], kSevenPlanets[j]);
        // Unlimited windows are left out, because latest sets how far the grid is sampled.
        if (w != kNever) latest = std::max(latest, w);
      }
    for (const ExactAspect& e : search.aspects) {
      const double sep =
          std::fabs(wrap_180(future.longitude(e.first, e.days) - future.longitude(e.second, e.days)));
      // Aspect codes 2, 3, 4 and 5 pick 0, 60, 90 and 120; the remaining code picks 180.
      const double angle = kAngles[e.aspect == 2 ? 0 : e.aspect == 3 ? 1 : e.aspect == 4 ? 2
                                   : e.aspect == 5 ? 3 : 4];
      EXPECT_NEAR(sep, angle, 0.01) << e.first << "-" << e.second << " at " << e.days;
      EXPECT_LE(e.days, search.window(e.first, e.second));
    }
    for (int p : kSevenPlanets) {
      const double exit = search.of(p).sign_exit;
      if (exit == kNever) continue;
      const double l = future.longitude(p, exit);
      // Measures the distance to the nearest sign boundary: 89.995 rounds to 3 signs, or 90, and
      // leaves -0.005.
      EXPECT_NEAR(wrap_180(l - 30 * std::round(l / 30)), 0, 0.01) << p << " leaves at " << exit;
    }

    // No pair came to any aspect before its first reported one (or within its window).
    const Grid g = sample(future, latest);
    for (size_t i = 0; i < 7; ++i) {
      for (size_t j = i + 1; j < 7; ++j) {
        const int a = kSevenPlanets[i], b = kSevenPlanets[j];
        const ExactAspect* first = search.first_aspect(a, b);
        const double until = first != nullptr ? first->days : search.window(a, b);
        // The small margin keeps the reported aspect itself from being taken for an earlier one.
        for (size_t k = 1; k < g.times.size() && g.times[k] < until - 1e-3; ++k) {
          for (double angle : kAngles) {
            const double g0 = wrap_180(g.longitudes[k - 1][i] - g.longitudes[k - 1][j] - angle);
            const double g1 = wrap_180(g.longitudes[k][i] - g.longitudes[k][j] - angle);
            // A sign change counts only near zero. A step from 179 to -179 also changes sign, but
            // that is the wrap on the far side of the circle.
            const bool crossed = std::fabs(g0) < 90 && std::fabs(g1) < 90 &&
                                 ((g0 < 0 && g1 >= 0) || (g0 > 0 && g1 <= 0));
            EXPECT_FALSE(crossed && !(g.times[k - 1] == 0 && g0 == 0))
                << a << "-" << b << " at " << angle << " between " << g.times[k - 1] << " and "
                << g.times[k] << ", first reported " << until;
          }
        }
      }
    }
  }
  // Without this, a search that reported no aspects would skip the exactness checks and still
  // pass.
  EXPECT_GE(aspects_seen, 40u) << "the charts' planets made aspects to check";
}

}  // namespace
}  // namespace zenqaro
