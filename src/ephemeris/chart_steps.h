// The one routine that casts the entered chart by running the chart steps in their order.
#pragma once

#include "control/chart_state.h"

namespace zenqaro {

// Casts the entered chart: the calendar, the angles, the house cusps, the points at the chart
// moment and a day later, and the house of each point. Returns true when the chosen house
// system (Placidus or Koch) is undefined at the chart's latitude and Regiomontanus houses
// were used instead (house_system is then Regiomontanus).
bool cast_chart(ChartState& chart);

}  // namespace zenqaro
