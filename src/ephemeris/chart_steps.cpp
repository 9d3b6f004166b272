/*
 * Runs the chart steps on one shared chart, where later steps read the fields that earlier ones
 * have stored.
 */
#include "ephemeris/chart_steps.h"

#include "ephemeris/calendar.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/houses.h"

namespace zenqaro {

bool cast_chart(ChartState& chart) {
  compute_calendar(chart);
  compute_angles(chart);
  const bool fell_back = compute_house_cusps(chart);
  compute_chart_points(chart);
  place_points_in_houses(chart);
  return fell_back;
}

}  // namespace zenqaro
