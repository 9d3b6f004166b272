// The chart of 2 SEP 1990, 7.45 P.M. Greenwich time, at 74.00 W, 40.45 N, Placidus, with the
// mean node and a cusp allowance of 5 degrees: entered field by field, as the dialog leaves
// them, for the tests and benchmarks of the chart steps.
#pragma once

#include "control/chart_state.h"

namespace zenqaro::testing {

inline ChartState entered_september_1990_chart() {
  ChartState chart;
  reset(chart);
  chart.chart_day = 2;
  chart.chart_month = 9;
  chart.chart_year = 1990;
  chart.gmt_day_fraction = 19.75 / 24;
  chart.time_zone = 0;
  chart.longitude_degrees = 74;
  chart.latitude_ddmm = 40.45;
  chart.latitude_whole = 40;
  chart.latitude_side = "NORTH";
  chart.house_system = HouseSystem::kPlacidus;
  chart.options[1] = 0;
  chart.options[22] = 5;
  return chart;
}

}  // namespace zenqaro::testing
