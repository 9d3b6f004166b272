// Placeholder until the ephemeris lands.
#include "ephemeris/chart_steps.h"

namespace zenqaro {
void compute_calendar(ChartState&) {}
void compute_angles(ChartState&) {}
bool compute_house_cusps(ChartState&) { return false; }
void compute_chart_points(ChartState&) {}
void place_points_in_houses(ChartState&) {}
}  // namespace zenqaro
