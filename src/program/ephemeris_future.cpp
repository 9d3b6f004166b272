#include "program/ephemeris_future.h"

#include <cmath>
#include <numbers>

#include "control/basic_math.h"
#include "ephemeris/calendar.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/planets.h"
#include "ephemeris/rotation.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {

namespace {

using Vector = EphemerisFuture::Vector;

// The ephemeris's steps from a planet's elements to its geocentric longitude, taken for one
// planet at a time (the ephemeris takes them for its whole table at once). They must stay
// the ephemeris's to the last bit: the perfection tests compare every planet with the chart's
// own positions bit for bit.
double atan_deg(double x) { return rad_to_deg(std::atan(x)); }
double cos_deg(double x) { return std::cos(deg_to_rad(x)); }

double longitude_of(double x, double y) {
  if (x == 0 && y == 0) return 0;
  const double rho = std::sqrt(x * x + y * y);
  const double L2 = 2 * atan_deg(y / (std::fabs(x) + rho));
  if (x < 0) return 180 - L2;
  return y >= 0 ? L2 : L2 + 360;
}

OrbitElements perturbed_by_series(OrbitElements el, const ElementPerturbation& p) {
  const double e = el.e;
  el.mean_anomaly = el.mean_anomaly + p.A - p.D / e;
  el.perihelion_argument += p.D / e;
  el.e = e + p.B * 1e-7;
  el.a += p.C * 1e-6 * kAstronomicalUnit;
  return el;
}

Vector heliocentric_vector(const OrbitElements& el) {
  const double e = el.e;
  const double E = solve_kepler(el.mean_anomaly, e).eccentric_anomaly;
  const double r = el.a * (1 - e * cos_deg(E));
  const double v = mod_360(2 * atan_deg(std::tan(PI * E / 360) * std::sqrt((1 + e) / (1 - e))));
  const Rotation u = Rotation::of_degrees(el.perihelion_argument + v);
  const Rotation i = Rotation::of_degrees(el.i);
  const Rotation node = Rotation::of_degrees(el.node);
  double x = u.cos, y = u.sin * i.cos;
  const double z = u.sin * i.sin;
  // The same small turn as the ephemeris gives the vector for the program's PI.
  constexpr double kShortfall = PI - std::numbers::pi;
  const double turn = x < 0 ? kShortfall : (y < 0 ? 2 * kShortfall : 0);
  const double turned_x = x - y * turn;
  y += x * turn;
  x = turned_x;
  return Vector{r * (x * node.cos - y * node.sin), r * (x * node.sin + y * node.cos), r * z};
}

double geocentric_longitude(const Vector& planet, const Vector& earth) {
  return longitude_of(planet.x - earth.x, planet.y - earth.y);
}

}  // namespace

double EphemerisFuture::longitude(int planet, double days) {
  const double centuries = days / 36525;
  const double centuries_1900 = chart_.centuries_1900 + centuries;
  const double centuries_2000 = chart_.centuries_2000 + centuries;
  if (planet < SUN || planet > MOON || (planet > SATURN && planet < MOON)) {
    // Beyond the seven planets: the whole set of the chart's points, uncached.
    return compute_point_longitudes(centuries_1900, centuries_2000, chart_.day_number).longitude[planet];
  }
  const size_t slot = static_cast<size_t>(planet);
  if (days == cached_days_[slot]) return cached_[slot];
  double l = 0;
  switch (planet) {
    case SUN: l = mod_360(compute_sun(centuries_1900)); break;
    case MOON: l = mod_360(compute_moon(centuries_1900).longitude); break;
    case MERCURY: case VENUS: case MARS: l = inner_planet(planet, centuries_2000, days); break;
    default: l = outer_planet(planet, centuries_1900, days); break;
  }
  cached_days_[slot] = days;
  cached_[slot] = l;
  return l;
}

double EphemerisFuture::inner_planet(int planet, double centuries_2000, double days) {
  if (!(days == inner_earth_days_)) {
    inner_earth_ = heliocentric_vector(inner_elements(InnerBody::earth, centuries_2000));
    inner_earth_days_ = days;
  }
  const InnerBody body = planet == MERCURY ? InnerBody::mercury : planet == VENUS ? InnerBody::venus : InnerBody::mars;
  return mod_360(geocentric_longitude(heliocentric_vector(inner_elements(body, centuries_2000)), inner_earth_));
}

double EphemerisFuture::outer_planet(int planet, double centuries_1900, double days) {
  if (!(days == outer_days_)) {
    outer_earth_ = heliocentric_vector(outer_elements(OuterBody::earth, centuries_1900));
    great_ = great_inequality(outer_arguments(centuries_1900));
    outer_days_ = days;
  }
  const OrbitElements el = planet == JUPITER
                               ? perturbed_by_series(outer_elements(OuterBody::jupiter, centuries_1900), great_.jupiter)
                               : perturbed_by_series(outer_elements(OuterBody::saturn, centuries_1900), great_.saturn);
  return mod_360(geocentric_longitude(heliocentric_vector(el), outer_earth_));
}

CivilDate EphemerisFuture::date_after(double days) {
  // The Greenwich fraction less the zone is the local time of the chart's civil day.
  const double local_day = chart_.day_number + chart_.gmt_day_fraction - chart_.time_zone / 24 + days;
  const CalendarDate d = civil_date_of(INT(local_day));
  return {d.day, d.month, d.year};
}

}  // namespace zenqaro
