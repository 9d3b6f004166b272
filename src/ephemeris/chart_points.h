// The chart's points at the chart moment and one day later, and the house each point is in.
#pragma once

#include <array>

#include "control/chart_state.h"

namespace zenqaro {

// One day in Julian centuries.
constexpr double kOneDay = 1.0 / 36525;

// Longitudes of the Sun, the planets and the Moon (slots 1..10, 0..360) at a moment given in
// Julian centuries from 1900 and from 2000, with the Uranus and Neptune corrections and
// Pluto's precession from 1950 for the chart's day number.
struct PointLongitudes {
  Slots<double, 11> longitude{};
  double true_node = 0;  // 0..360
  double mean_node = 0;  // 0..360
};
PointLongitudes compute_point_longitudes(double centuries_1900, double centuries_2000,
                                         double day_number);

// A geocentric longitude reduced into 0..360, plus a correction (Uranus, Neptune, Pluto's
// precession), reduced again.
double corrected_longitude(double longitude, double correction);

// True when a planet is retrograde between a longitude today and one a day later (the
// shorter way round the circle).
bool is_retrograde(double today, double next_day);

// The house slot (1..12, slot order of the house names) that holds a longitude: a house
// runs from its cusp, which it contains, to the next cusp. `allowance` moves every cusp that
// many degrees back. 0 when no slot holds it.
int house_slot_of(double longitude, const Slots<double, kHouseSlots>& house_cusp, double allowance);

// The chart steps of the points (their longitudes at the chart moment and a day later, and
// the retrograde marks) and of the house each point is in, with and without the cusp
// allowance of option 22.
void compute_chart_points(ChartState& chart);
void place_points_in_houses(ChartState& chart);

}  // namespace zenqaro
