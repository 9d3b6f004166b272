// The five chart steps, run in this order once the chart data is entered.
#pragma once

#include "control/chart_state.h"

namespace zenqaro {

void compute_calendar(ChartState& chart);
void compute_angles(ChartState& chart);
// Returns true when the chosen house system (Placidus or Koch) is undefined at the chart's
// latitude and Regiomontanus houses were used instead (house_system is then Regiomontanus).
bool compute_house_cusps(ChartState& chart);
void compute_chart_points(ChartState& chart);
void place_points_in_houses(ChartState& chart);

}  // namespace zenqaro
