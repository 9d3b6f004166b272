#include "program/ephemeris_future.h"

#include "control/basic_math.h"
#include "ephemeris/calendar.h"

namespace zenqaro {

double EphemerisFuture::longitude(int planet, double days) {
  if (!(days == cached_days_)) {
    const double centuries = days / 36525;
    cached_ = compute_point_longitudes(chart_.centuries_1900 + centuries,
                                       chart_.centuries_2000 + centuries, chart_.day_number);
    cached_days_ = days;
  }
  return cached_.longitude[planet];
}

CivilDate EphemerisFuture::date_after(double days) {
  // The Greenwich fraction less the zone is the local time of the chart's civil day.
  const double local_day = chart_.day_number + chart_.gmt_day_fraction - chart_.time_zone / 24 + days;
  const CalendarDate d = civil_date_of(INT(local_day));
  return {d.day, d.month, d.year};
}

}  // namespace zenqaro
