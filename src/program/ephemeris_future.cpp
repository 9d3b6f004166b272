#include "program/ephemeris_future.h"

#include <cmath>

#include "control/basic_math.h"
#include "ephemeris/calendar.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/planets.h"
#include "ephemeris/rotation.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {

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
