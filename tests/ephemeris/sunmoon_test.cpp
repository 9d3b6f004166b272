#include "ephemeris/sunmoon.h"

#include <gtest/gtest.h>

#include "angle_matchers.h"
#include "control/basic_math.h"
#include "ephemeris/chart_points.h"

namespace zenqaro {
namespace {

using testing::circle_distance;

constexpr double kFourDecimals = 0.00005;

TEST(EphemerisSunMoon, FirstJanuary2000AtNoon) {
  const double T = 1.0;  // JD 2451545.0
  EXPECT_NEAR(mod_360(compute_sun(T)), 280.3774, kFourDecimals);
  const MoonPosition moon = compute_moon(T);
  EXPECT_NEAR(mod_360(moon.longitude), 223.3104, kFourDecimals);
  EXPECT_NEAR(mod_360(moon.true_node), 123.9245, kFourDecimals);
  EXPECT_NEAR(moon.mean_node, 125.0433, kFourDecimals);
}

TEST(EphemerisSunMoon, SecondSeptember1990Evening) {
  const double T = 0.9067028862;  // 2 SEP 1990, 19:45 Greenwich time
  EXPECT_NEAR(mod_360(compute_sun(T)), 160.0795, kFourDecimals);
  EXPECT_NEAR(mod_360(compute_moon(T).longitude), 312.2073, kFourDecimals);
}

TEST(EphemerisSunMoon, NodesAndDailyMotionStayInTheirBounds) {
  // Over four centuries: the true node within the five amplitudes (7089") of the mean node,
  // the mean node reduced, the Sun about a degree a day, the Moon 12 to 15 degrees.
  for (double T = -1.5; T <= 2.5; T += 0.0137) {
    const MoonPosition now = compute_moon(T);
    const MoonPosition next = compute_moon(T + kOneDay);
    ASSERT_GE(now.mean_node, 0);
    ASSERT_LT(now.mean_node, 360);
    ASSERT_LE(circle_distance(now.true_node, now.mean_node), 7089.0 / 3600) << T;
    const double moon_step = mod_360(next.longitude - now.longitude);
    ASSERT_GT(moon_step, 11.5) << T;
    ASSERT_LT(moon_step, 15.5) << T;
    const double sun_step = mod_360(compute_sun(T + kOneDay) - compute_sun(T));
    ASSERT_GT(sun_step, 0.95) << T;
    ASSERT_LT(sun_step, 1.03) << T;
  }
}

}  // namespace
}  // namespace zenqaro
