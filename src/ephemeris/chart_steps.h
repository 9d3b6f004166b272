// The chart steps, run in this order once the chart data is entered, and the one routine that
// runs them all.
#pragma once

#include "control/chart_state.h"

namespace zenqaro {

// Casts the entered chart: the calendar, the angles, the house cusps, the points at the chart
// moment and a day later, and the house of each point. Returns true when the chosen house
// system (Placidus or Koch) is undefined at the chart's latitude and Regiomontanus houses
// were used instead (house_system is then Regiomontanus).
bool cast_chart(ChartState& chart);

void compute_calendar(ChartState& chart);
void compute_angles(ChartState& chart);
// Returns true on the fall-back to Regiomontanus houses, as cast_chart does.
bool compute_house_cusps(ChartState& chart);
void compute_chart_points(ChartState& chart);
void place_points_in_houses(ChartState& chart);

}  // namespace zenqaro
