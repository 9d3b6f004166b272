// The chart's Sun, Moon, planets and lunar nodes against Swiss Ephemeris (its built-in Moshier
// ephemeris, which needs no data files) over the years 1800 to 2100.
//
// The series have a limited accuracy of their own; the tolerances sit a little above the
// differences measured on these grids, so that a wrong coefficient, multiplier, sign or rate
// in any table shows as an error beyond the series' normal scatter, either at its worst date
// (max) or spread over the whole grid (rms).
//
// The reference is asked for the same instant in dynamical time (the series' time scale, so no
// difference of time scales enters) and for what each series gives: the geometric position of
// the equinox of date without light time or aberration, and for the Moon with the nutation in
// longitude, which its series includes. Measured on these grids, and in brackets over 30000
// dates of the same years, in degrees:
//   body        max                rms
//   Sun         0.00074 (0.00078)  0.00024
//   Moon        0.0096  (0.0100)   0.0037
//   Mercury     0.0138  (0.0173)   0.0031
//   Venus       0.0223  (0.0297)   0.0041
//   Mars        0.0623  (0.0620)   0.0095
//   Jupiter     0.0117  (0.0129)   0.0036
//   Saturn      0.0445  (0.0467)   0.0140
//   Uranus      0.0135  (0.0138)   0.0054
//   Neptune     0.0109  (0.0112)   0.0051
//   Pluto       0.107   (0.108)    0.038    1900-2050 only, see below
//   mean node   0.0027  (0.0027)   0.0014
//   true node   0.265   (0.321)    0.078    five terms of the osculating node's motion
// Pluto's series is of the equinox of 1950 and the chart adds 1.33 degrees a century of
// precession to it, so its difference grows by about 0.07 degree a century away from 1950
// (and before 1885 the series leaves its range); the series by itself is checked below.
// Against the apparent longitude of date (with the aberration, and the nutation that the Sun
// and the planets leave out) the maxima are 0.011 (Sun) to 0.062 (Mars) degree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "angle_matchers.h"
#include "control/chart_state.h"
#include "ephemeris/calendar.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/pluto_series.h"
#include "swiss_reference.h"

namespace zenqaro {
namespace {

using testing::circle_distance;
using testing::kGeometricOfDate;
using testing::kJd1900;
using testing::kJulianYear;
using testing::kWithNutation;
using testing::reference_at;
using testing::ReferencePosition;
using testing::Scatter;
using testing::year_of;

double julian_date_of_year(double year) { return kJd1900 + (year - 1900) * kJulianYear; }

// Moments from first_year to last_year a little over a hundred days apart, so that the time of
// day, the season and every planet's phase all vary along the grid.
std::vector<double> grid(double first_year, double last_year, int count) {
  const double first = julian_date_of_year(first_year);
  const double step = (julian_date_of_year(last_year) - first) / count;
  std::vector<double> moments;
  for (int k = 0; k < count; ++k) moments.push_back(first + (k + 0.5) * step);
  return moments;
}

// The chart's longitudes at a Julian date, entered as the chart does: the civil day's day
// number and the time as a fraction of that day.
PointLongitudes chart_points_at(double jd) {
  const double day_number = std::floor(jd + 0.5);
  const double fraction = jd + 0.5 - day_number;
  return compute_point_longitudes(centuries_since_1900(day_number, fraction),
                                  centuries_since_2000(day_number, fraction), day_number);
}

struct BodyCase {
  const char* name;
  double (*ours)(const PointLongitudes&);
  int reference_body;
  int reference_flags;
  double first_year, last_year;
  double max_tolerance, rms_tolerance;  // degrees
};

TEST(EphemerisReference, EveryBodyWithinItsSeriesScatter) {
  const std::vector<BodyCase> cases = {
      {"Sun", [](const PointLongitudes& p) { return p.longitude[SUN]; }, SE_SUN,
       kGeometricOfDate, 1800, 2100, 0.0009, 0.0003},
      {"Moon", [](const PointLongitudes& p) { return p.longitude[MOON]; }, SE_MOON,
       kWithNutation, 1800, 2100, 0.011, 0.0042},
      {"Mercury", [](const PointLongitudes& p) { return p.longitude[MERCURY]; }, SE_MERCURY,
       kGeometricOfDate, 1800, 2100, 0.019, 0.0036},
      {"Venus", [](const PointLongitudes& p) { return p.longitude[VENUS]; }, SE_VENUS,
       kGeometricOfDate, 1800, 2100, 0.033, 0.0047},
      {"Mars", [](const PointLongitudes& p) { return p.longitude[MARS]; }, SE_MARS,
       kGeometricOfDate, 1800, 2100, 0.068, 0.011},
      {"Jupiter", [](const PointLongitudes& p) { return p.longitude[JUPITER]; }, SE_JUPITER,
       kGeometricOfDate, 1800, 2100, 0.014, 0.0041},
      {"Saturn", [](const PointLongitudes& p) { return p.longitude[SATURN]; }, SE_SATURN,
       kGeometricOfDate, 1800, 2100, 0.051, 0.016},
      {"Uranus", [](const PointLongitudes& p) { return p.longitude[URANUS]; }, SE_URANUS,
       kGeometricOfDate, 1800, 2100, 0.015, 0.0061},
      {"Neptune", [](const PointLongitudes& p) { return p.longitude[NEPTUNE]; }, SE_NEPTUNE,
       kGeometricOfDate, 1800, 2100, 0.0125, 0.0059},
      {"Pluto", [](const PointLongitudes& p) { return p.longitude[PLUTO]; }, SE_PLUTO,
       kGeometricOfDate, 1900, 2050, 0.12, 0.043},
      {"mean node", [](const PointLongitudes& p) { return p.mean_node; }, SE_MEAN_NODE,
       kGeometricOfDate, 1800, 2100, 0.0031, 0.0016},
      {"true node", [](const PointLongitudes& p) { return p.true_node; }, SE_TRUE_NODE,
       kGeometricOfDate, 1800, 2100, 0.35, 0.085},
  };
  for (const BodyCase& c : cases) {
    Scatter scatter;
    for (const double jd : grid(c.first_year, c.last_year, 1000)) {
      const double reference = reference_at(jd, c.reference_body, c.reference_flags).longitude;
      scatter.add(circle_distance(c.ours(chart_points_at(jd)), reference), year_of(jd));
    }
    EXPECT_LE(scatter.max(), c.max_tolerance) << c.name << ": " << scatter.text();
    EXPECT_LE(scatter.rms(), c.rms_tolerance) << c.name << ": " << scatter.text();
  }
}

// Pluto's series by itself: heliocentric, on the ecliptic and equinox of 1950, over the years
// the series was fitted for. Measured: longitude 0.0040, latitude 0.00064 degree, radius
// 0.00079 astronomical unit at most.
TEST(EphemerisReference, PlutoSeriesOnTheEquinoxOf1950) {
  swe_set_sid_mode(SE_SIDM_B1950 | SE_SIDBIT_ECL_T0, 0, 0);
  Scatter longitude, latitude, radius;
  for (const double jd : grid(1885, 2099, 500)) {
    const HeliocentricPosition ours = pluto_series((jd - kJd1900) / 36525);
    const ReferencePosition reference =
        reference_at(jd, SE_PLUTO, SEFLG_HELCTR | SEFLG_SIDEREAL | kGeometricOfDate);
    longitude.add(circle_distance(ours.l, reference.longitude), year_of(jd));
    latitude.add(std::fabs(ours.b - reference.latitude), year_of(jd));
    radius.add(std::fabs(ours.r - reference.distance), year_of(jd));
  }
  swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
  EXPECT_LE(longitude.max(), 0.0045) << longitude.text();
  EXPECT_LE(latitude.max(), 0.00072) << latitude.text();
  EXPECT_LE(radius.max(), 0.0009) << radius.text();
}

}  // namespace
}  // namespace zenqaro
