// The chart-entry dialog on any keys: it either ends at the end of the input (as CTRL-BREAK
// does) or returns with every field valid and in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zenqaro;
  TextScreen screen;
  std::istringstream keys(std::string(reinterpret_cast<const char*>(data), size));
  StreamFrontEnd front_end(keys, nullptr);
  Keyboard keyboard(screen, front_end);
  // A fixed noon keeps the clock from varying between runs, so the same bytes always replay the
  // same dialog.
  FixedClock clock(TimeOfDay{12, 0, 0});
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  try {
    run_chart_entry(chart, screen, keyboard, clock);
  } catch (const ProgramBreak&) {
    // Running out of keys in the middle of the dialog is a normal end, and the half-filled chart
    // is not checked.
    return 0;
  }
  // The hour is on a twelve-hour dial, from 1 up to but not including 13. A time zone that is not
  // a number fails its comparison too, while the day fraction needs the explicit finite test.
  const bool valid = chart.date_text.size() == 11 && chart.chart_day >= 1 &&
                     chart.chart_day <= 31 && chart.chart_month >= 1 && chart.chart_month <= 12 &&
                     chart.local_time >= 1 && chart.local_time < 13 &&
                     std::fabs(chart.time_zone) <= 12 && chart.longitude_ddmm < 180 &&
                     chart.latitude_ddmm <= 90 && std::isfinite(chart.gmt_day_fraction) &&
                     (chart.house_system == HouseSystem::kPlacidus ||
                      chart.house_system == HouseSystem::kRegiomontanus ||
                      chart.house_system == HouseSystem::kKoch);
  if (!valid) std::abort();
  return 0;
}
