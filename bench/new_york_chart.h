// The benchmarks' chart: New York, 2 September 1990, 2.45 P.M., Placidus, typed into the dialog
// and cast through the chart steps.
#pragma once

#include <sstream>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"

namespace zenqaro::bench {

inline ChartState new_york_chart() {
  std::istringstream in("Job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r");
  TextScreen screen;
  StreamFrontEnd front_end(in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{14, 45, 0});
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  run_chart_entry(chart, screen, keys, clock);
  cast_chart(chart);
  return chart;
}

}  // namespace zenqaro::bench
