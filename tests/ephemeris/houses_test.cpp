/*
 * Checks the house cusps of the Placidus, Koch and Regiomontanus systems, both through the chart
 * and through the per-system functions. Chart tests fill a ChartState with latitude, RAMC and
 * obliquity, have the angles in place first, then call compute_house_cusps and read its return
 * value along with the slots it wrote. Grid tests go straight to the per-system functions and
 * compare them with Swiss Ephemeris house by house. The two sides number differently: a
 * HouseCircle is indexed by house, while the chart's slots begin at the 10th house.
 */
#include "ephemeris/houses.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "angle_matchers.h"
#include "control/basic_math.h"
#include "support/chart_state_printers.h"

namespace zenqaro {
namespace {

using testing::circle_distance;

constexpr double kTwoDecimals = 0.005;

// The worked example: latitude 51.30 N, RAMC 0, obliquity 23.44 degrees.
class EphemerisHousesAt51North : public ::testing::Test {
 protected:
  // Sets the angles by hand instead of calling compute_angles, so they must be stored before the
  // cusps are computed. The typed latitude is DD.MM: 51.30 means 51 degrees 30 minutes, which is
  // why the ascendant is given 51.5.
  ChartState chart_with(const char* system) {
    ChartState chart;
    reset(chart);
    chart.latitude_ddmm = 51.30;
    chart.latitude_whole = 51;
    chart.latitude_side = "NORTH";
    chart.house_system = static_cast<HouseSystem>(*system);  // the dialog's letter
    chart.ramc = 0;
    chart.obliquity = deg_to_rad(23.44);
    chart.midheaven = midheaven_of(chart.ramc, chart.obliquity);
    chart.ascendant = ascendant_of(chart.ramc, chart.obliquity, deg_to_rad(51.5));
    // A true return reports a fallback to Regiomontanus, which must not happen at this latitude.
    EXPECT_FALSE(compute_house_cusps(chart));
    return chart;
  }
  // house_cusp slots: 1 the 10th, 2 the 11th, 3 the 12th, 4 the 1st, 5 the 2nd, 6 the 3rd.
  void expect_cusps(const ChartState& chart, double eleventh, double twelfth, double second,
                    double third) {
    // With the RAMC at 0 this cusp sits on the 0/360 seam, where a tiny negative error reads as
    // 359.99; a plain difference would fail, so the distance is taken round the circle.
    EXPECT_NEAR(circle_distance(chart.house_cusp[1], 0), 0, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[2], eleventh, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[3], twelfth, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[4], 116.57, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[5], second, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[6], third, kTwoDecimals);
    EXPECT_NEAR(chart.house_cusp[7], 180, kTwoDecimals);
    // Slots k and k + 6 hold opposite houses, such as 4 (the 1st) and 10 (the 7th), so six cusps
    // determine the other six.
    for (size_t k = 1; k <= 6; ++k) {
      EXPECT_NEAR(circle_distance(chart.house_cusp[k + 6], chart.house_cusp[k]), 180, 1e-6);
      EXPECT_GE(chart.house_cusp[k], 0);
      EXPECT_LT(chart.house_cusp[k], 360);
    }
    // Cusps occupy slots 1 to 12; a nonzero value at either end would reveal an index running past
    // them.
    EXPECT_EQ(chart.house_cusp[0], 0);
    EXPECT_EQ(chart.house_cusp[13], 0);
  }
};

// With the RAMC at 0 the tangent of the ascendant is -1 / (tan 51.5 x sin 23.44) = -1 / 0.5001,
// and the rising point lies in the second quadrant: 180 - 63.43 = 116.57.
TEST_F(EphemerisHousesAt51North, Ascendant) {
  EXPECT_NEAR(ascendant_of(0, deg_to_rad(23.44), deg_to_rad(51.5)), 116.57, kTwoDecimals);
}

// The 11th cusp can be checked by hand: it is the point with oblique ascension 30 under a pole
// whose tangent is tan 51.5 x sin 30 = 0.629, which gives 42.56.
TEST_F(EphemerisHousesAt51North, Regiomontanus) {
  expect_cusps(chart_with("R"), 42.56, 88.30, 135.84, 154.42);
}

TEST_F(EphemerisHousesAt51North, Koch) {
  expect_cusps(chart_with("K"), 59.50, 92.73, 137.91, 158.88);
}

TEST_F(EphemerisHousesAt51North, Placidus) {
  const ChartState chart = chart_with("P");
  expect_cusps(chart, 38.65, 82.44, 132.62, 152.55);
  // The 1st and 10th cusps are the angles themselves, and the 4th is opposite the 10th.
  EXPECT_EQ(chart.house_cusp[4], chart.ascendant);
  EXPECT_NEAR(circle_distance(chart.house_cusp[1], chart.midheaven), 0, 1e-9);
  EXPECT_NEAR(circle_distance(chart.house_cusp[7], chart.midheaven), 180, 1e-9);
}

TEST_F(EphemerisHousesAt51North, AnyOtherLetterIsRegiomontanus) {
  const ChartState regio = chart_with("R");
  const ChartState other = chart_with("X");
  EXPECT_EQ(other.house_cusp, regio.house_cusp);
  // The unknown letter stays in the chart, unlike the polar fallback, which overwrites the system.
  EXPECT_EQ(other.house_system, static_cast<HouseSystem>('X'));
}

// Swiss Ephemeris's cusps for the same RAMC, latitude and obliquity.
HouseCircle swiss_cusps(char system, double ramc_degrees, double latitude, double obliquity) {
  double cusps[13] = {};
  double ascmc[10] = {};
  EXPECT_EQ(swe_houses_armc(ramc_degrees, latitude, obliquity, system, cusps, ascmc), OK);
  HouseCircle out{};
  for (size_t i = 1; i <= 12; ++i) out[i] = cusps[i];
  return out;
}

// `placidus_rounds` receives the most semi-arc rounds of a Placidus chart.
std::optional<HouseCircle> our_cusps(char system, double ramc_degrees, double latitude,
                                     double obliquity, int* placidus_rounds = nullptr) {
  // The per-system functions work in radians, whereas swiss_cusps passes degrees on unchanged.
  const double ramc = deg_to_rad(ramc_degrees), eps = deg_to_rad(obliquity),
               phi = deg_to_rad(latitude);
  switch (system) {
    case 'P':
      // Placidus is handed both angles ready-made; the other two systems start from RAMC,
      // obliquity and latitude alone. The round count is passed on in this case only.
      return placidus_cusps(ramc, eps, phi, ascendant_of(ramc, eps, phi), midheaven_of(ramc, eps),
                            placidus_rounds);
    case 'K':
      return koch_cusps(ramc, eps, phi);
    default:
      return regiomontanus_cusps(ramc, eps, phi);
  }
}

// The highest latitude, 66, stays under the polar circle at 90 - 23.45 = 66.55 degrees, so each
// system must give a result at every grid point.
TEST(EphemerisHouses, AgreeWithSwissEphemerisBelowThePolarCircles) {
  for (char system : {'P', 'K', 'R'}) {
    for (double latitude = -66; latitude <= 66; latitude += 3) {
      for (double ramc = 0; ramc < 360; ramc += 7.5) {
        for (double obliquity : {23.44, 23.45}) {
          const std::optional<HouseCircle> ours = our_cusps(system, ramc, latitude, obliquity);
          ASSERT_TRUE(ours.has_value()) << system << " " << latitude << " " << ramc;
          const HouseCircle theirs = swiss_cusps(system, ramc, latitude, obliquity);
          for (size_t i = 1; i <= 12; ++i) {
            ASSERT_LE(circle_distance((*ours)[i], theirs[i]), 0.01)
                << system << " latitude " << latitude << " RAMC " << ramc << " cusp " << i << ": "
                << (*ours)[i] << " against " << theirs[i];
          }
        }
      }
    }
  }
}

TEST(EphemerisHouses, PlacidusIteratesToTheEndAt64Degrees) {
  // Ten semi-arc rounds do not settle the cusps this far north: the iteration runs on until
  // they do, and still ends.
  int most_rounds = 0;
  for (double ramc = 0; ramc < 360; ramc += 5) {
    for (double latitude : {64.0, -64.0}) {
      int rounds = 0;
      const std::optional<HouseCircle> ours = our_cusps('P', ramc, latitude, 23.44, &rounds);
      ASSERT_TRUE(ours.has_value());
      most_rounds = std::max(most_rounds, rounds);
      const HouseCircle theirs = swiss_cusps('P', ramc, latitude, 23.44);
      for (size_t i = 1; i <= 12; ++i) {
        ASSERT_LE(circle_distance((*ours)[i], theirs[i]), 0.001)
            << "latitude " << latitude << " RAMC " << ramc << " cusp " << i;
      }
    }
  }
  // At least one chart must need more than ten rounds, otherwise the grid would not exercise the
  // long iteration at all.
  EXPECT_GT(most_rounds, 10);
  EXPECT_LT(most_rounds, 1000);
}

TEST(EphemerisHouses, PlacidusAtTheEquatorUsesATinySouthernLatitude) {
  const double ramc = deg_to_rad(47), eps = deg_to_rad(23.44);
  const double asc = ascendant_of(ramc, eps, 0), mc = midheaven_of(ramc, eps);
  // Exact equality: latitude 0 has to follow the same computation as the substituted one, not
  // merely land close to it.
  EXPECT_EQ(*placidus_cusps(ramc, eps, 0, asc, mc),
            *placidus_cusps(ramc, eps, -sp(0.00001), asc, mc));
  // Koch's ascensional difference vanishes: the cusps are those of equal oblique ascensions.
  const HouseCircle koch = *koch_cusps(ramc, eps, 0);
  const HouseCircle regio = regiomontanus_cusps(ramc, eps, 0);
  for (size_t i = 1; i <= 12; ++i) EXPECT_NEAR(circle_distance(koch[i], regio[i]), 0, 1e-6);
}

// A chart at a given latitude (DD.MM) and RAMC, at the obliquity of 1900.
ChartState polar_chart(const char* system, double latitude_ddmm, const char* side, double ramc) {
  ChartState chart;
  reset(chart);
  chart.latitude_ddmm = latitude_ddmm;
  chart.latitude_whole = INT(latitude_ddmm);
  chart.latitude_side = side;
  chart.house_system = static_cast<HouseSystem>(*system);
  chart.ramc = deg_to_rad(ramc);
  chart.centuries_1900 = 0;
  // Needs the latitude, RAMC and century set above. The cusps are left to the caller, so that a
  // test can look at the return value of compute_house_cusps.
  compute_angles(chart);
  return chart;
}

TEST(EphemerisHouses, BeyondThePolarCircleFallsBackToRegiomontanus) {
  for (const char* system : {"P", "K"}) {
    for (const char* side : {"NORTH", "SOUTH"}) {
      // At RAMC 90 the midheaven's declination is 23.4 degrees, and tan 70 x tan 23.4 = 1.19
      // exceeds 1, so Koch's ascensional difference has no arcsine.
      ChartState chart = polar_chart(system, 70.00, side, 90);
      ChartState regio = polar_chart("R", 70.00, side, 90);
      EXPECT_TRUE(compute_house_cusps(chart)) << system << side;
      EXPECT_EQ(chart.house_system, HouseSystem::kRegiomontanus);
      // The same cusps asked for as Regiomontanus return false: the flag reports a change of
      // system, not a high latitude.
      EXPECT_FALSE(compute_house_cusps(regio));
      EXPECT_EQ(chart.house_cusp, regio.house_cusp);
      for (size_t k = 1; k <= 12; ++k) {
        EXPECT_TRUE(std::isfinite(chart.house_cusp[k]));
      }
    }
  }
}

TEST(EphemerisHouses, KochBeyondThePolarCircleStandsWhereItIsDefined) {
  // At 70 degrees with the RAMC at 0 the ascensional difference is 0: Koch is defined.
  ChartState chart = polar_chart("K", 70.00, "NORTH", 0);
  EXPECT_FALSE(compute_house_cusps(chart));
  EXPECT_EQ(chart.house_system, HouseSystem::kKoch);
}

TEST(EphemerisHouses, AtThePoleEveryCuspIsANumber) {
  for (const char* system : {"P", "K", "R"}) {
    for (double ramc : {0.0, 45.0, 90.0, 200.0}) {
      ChartState chart = polar_chart(system, 90.00, "NORTH", ramc);
      // The return value is ignored, because finite cusps within 0 to 360 are required whether or
      // not the system falls back.
      compute_house_cusps(chart);
      EXPECT_TRUE(std::isfinite(chart.ascendant));
      for (size_t k = 1; k <= 12; ++k) {
        EXPECT_TRUE(std::isfinite(chart.house_cusp[k])) << system << " " << ramc;
        EXPECT_GE(chart.house_cusp[k], 0);
        EXPECT_LT(chart.house_cusp[k], 360);
      }
    }
  }
}

TEST(EphemerisHouses, SouthernLatitudeEntersAsNegative) {
  const ChartState south = polar_chart("R", 40.30, "SOUTH", 123);
  ChartState chart = south;
  compute_house_cusps(chart);
  const double eps = chart.obliquity;
  const HouseCircle expected = regiomontanus_cusps(deg_to_rad(123), eps, deg_to_rad(-40.5));
  // House i is in slot i + 3, so the 1st is slot 4 and the 9th slot 12. The loop stops there
  // because the 10th to 12th wrap round to slots 1 to 3.
  for (size_t i = 1; i <= 9; ++i) EXPECT_NEAR(chart.house_cusp[i + 3], expected[i], 1e-9);
  EXPECT_NEAR(chart.ascendant, ascendant_of(deg_to_rad(123), eps, deg_to_rad(-40.5)), 1e-9);
}

TEST(EphemerisHouses, AngleLatitudeRoundsTheMinutesAndReadsSixtyOrMoreAsMinutes) {
  // 51.307 is 51 degrees 30.7 minutes: the angles use 31 minutes, the cusps 30.7.
  const ChartState typed = polar_chart("R", 51.307, "NORTH", 10);
  EXPECT_NEAR(typed.ascendant,
              ascendant_of(deg_to_rad(10), typed.obliquity, deg_to_rad(51 + 31.0 / 60)), 1e-9);
  // 40.75 reads as 40 degrees 75 minutes, 41.25 degrees, for the angles and the cusps alike.
  ChartState over = polar_chart("R", 40.75, "NORTH", 10);
  compute_house_cusps(over);
  EXPECT_NEAR(over.ascendant, ascendant_of(deg_to_rad(10), over.obliquity, deg_to_rad(41.25)),
              1e-9);
  // Slot 4 is the 1st cusp. It meets the ascendant here because 75 is a whole number of minutes;
  // with 51.307 the rounding would separate the two.
  EXPECT_NEAR(over.house_cusp[4], over.ascendant, 1e-6);
}

}  // namespace
}  // namespace zenqaro
