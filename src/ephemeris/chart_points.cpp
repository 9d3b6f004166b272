/*
 * Finds where the chart's points stand and which house slot holds them. compute_chart_points takes
 * the longitudes twice, a day apart, and marks a planet 'R' when it has moved back between them.
 * place_points_in_houses then reads the stored longitudes, so it must run second; both need the
 * house cusps already in the chart.
 */
#include "ephemeris/chart_points.h"

#include <cmath>

#include "control/basic_math.h"
#include "ephemeris/calendar.h"
#include "ephemeris/planets.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {

namespace {

// Pluto's series is referred to the equinox of 1950 (day number 2433283).
double pluto_precession(double day_number) { return (day_number - 2433283) * sp(1.33) / 36525; }

bool in_house(double longitude, double lo, double hi) {
  if (lo <= hi) return lo <= longitude && longitude < hi;
  // The house spans 0 degrees: with lo 350 and hi 20, both 355 and 5 are inside and 20 is not.
  return (lo <= longitude && longitude < 360) || (0 <= longitude && longitude < hi);
}

}  // namespace

PointLongitudes compute_point_longitudes(double centuries_1900, double centuries_2000,
                                         double day_number) {
  PointLongitudes p;
  p.longitude[SUN] = mod_360(compute_sun(centuries_1900));
  const MoonPosition moon = compute_moon(centuries_1900);
  p.longitude[MOON] = mod_360(moon.longitude);
  p.true_node = mod_360(moon.true_node);
  p.mean_node = mod_360(moon.mean_node);

  // The inner planets take time from 2000, the other bodies here from 1900; swapping the two would
  // shift the moment by a century.
  const InnerLongitudes inner = compute_inner_planets(centuries_2000);
  p.longitude[MERCURY] = mod_360(inner.mercury);
  p.longitude[VENUS] = mod_360(inner.venus);
  p.longitude[MARS] = mod_360(inner.mars);

  const OuterLongitudes outer = compute_outer_planets(centuries_1900);
  p.longitude[JUPITER] = mod_360(outer.jupiter);
  p.longitude[SATURN] = mod_360(outer.saturn);
  p.longitude[URANUS] = corrected_longitude(outer.uranus, outer.uranus_correction);
  p.longitude[NEPTUNE] = corrected_longitude(outer.neptune, outer.neptune_correction);
  p.longitude[PLUTO] = corrected_longitude(outer.pluto, pluto_precession(day_number));
  return p;
}

double corrected_longitude(double longitude, double correction) {
  return mod_360(mod_360(longitude) + correction);
}

bool is_retrograde(double today, double next_day) {
  // A gap of 180 or more means 0 degrees was crossed, so the smaller value gains a turn: 0.2 then
  // 359.9 compares as 360.2 > 359.9, retrograde.
  if (std::fabs(today - next_day) >= 180) {
    if (today < next_day) {
      today += 360;
    } else {
      next_day += 360;
    }
  }
  return today > next_day;
}

int house_slot_of(double longitude, const Slots<double, kHouseSlots>& house_cusp, double allowance) {
  // Should two houses claim the point (cusps out of their natural order), the later slot
  // holds it; so the search runs from the last slot down.
  for (int h = 12; h >= 1; --h) {
    // An allowance of 5 moves a cusp at 60 back to 55, so a point at 57 falls in the house
    // beginning there; a cusp at 2 wraps to 357.
    double lo = house_cusp[h] - allowance;
    double hi = house_cusp[h == 12 ? 1 : h + 1] - allowance;
    if (lo < 0) lo += 360;
    if (hi < 0) hi += 360;
    if (in_house(longitude, lo, hi)) return h;
  }
  return 0;
}

void compute_chart_points(ChartState& chart) {
  chart.retrograde_marks = std::string(15, ' ');
  chart.centuries_2000 = centuries_since_2000(chart.day_number, chart.gmt_day_fraction);

  const PointLongitudes now =
      compute_point_longitudes(chart.centuries_1900, chart.centuries_2000, chart.day_number);
  // The day number stays the chart's own, so Pluto's precession is the same in both sets and does
  // not sway the retrograde test.
  const PointLongitudes next = compute_point_longitudes(
      chart.centuries_1900 + kOneDay, chart.centuries_2000 + kOneDay, chart.day_number);

  for (int k = SUN; k <= MOON; ++k) {
    chart.point_longitude[k] = now.longitude[k];
    chart.next_day_longitude[k] = next.longitude[k];
  }
  chart.true_node = now.true_node;
  chart.mean_node = now.mean_node;
  chart.point_longitude[NORTH_NODE] = chart.option(1) == 0 ? now.mean_node : now.true_node;
  chart.point_longitude[SOUTH_NODE] = mod_360(chart.point_longitude[NORTH_NODE] + 180);
  // Needs the Sun and Moon stored above: Moon 10, Sun 200 and ascendant 50 give -140, which
  // becomes 220.
  chart.point_longitude[PART_OF_FORTUNE] =
      mod_360(chart.point_longitude[MOON] - chart.point_longitude[SUN] + chart.ascendant);
  // Slots start at the 10th house, so slot 4 is the 1st house's cusp and slot 1 the 10th's.
  chart.point_longitude[ASCENDANT_POINT] = chart.house_cusp[4];
  chart.point_longitude[MIDHEAVEN_POINT] = chart.house_cusp[1];

  for (int k = MERCURY; k <= PLUTO; ++k) {
    if (is_retrograde(chart.point_longitude[k], chart.next_day_longitude[k])) {
      chart.retrograde_marks[k - 1] = 'R';
    }
  }
}

void place_points_in_houses(ChartState& chart) {
  const double allowance = chart.option(22);
  for (int j = SUN; j <= PART_OF_FORTUNE; ++j) {
    const double longitude = chart.point_longitude[j];
    chart.place_in_house(j, house_of_slot(house_slot_of(longitude, chart.house_cusp, 0)));
    chart.place_in_house_orb(j, house_of_slot(house_slot_of(longitude, chart.house_cusp, allowance)));
  }
}

}  // namespace zenqaro
