// The start-up data tables: sunrise and sunset in local mean time (H.MM form) for seven
// latitudes and 42 days of the year, the days those columns stand for, and the month lengths.
#pragma once

#include "control/chart_state.h"

namespace zenqaro {

// Fills the chart's start-up data tables (sunrise, sunset, day breaks, month lengths).
void load_data_tables(ChartState& chart);

}  // namespace zenqaro
