// Drawing the whole chartwheel of one chart on each screen, and writing its PNG.
#include <benchmark/benchmark.h>

#include <sstream>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/png_writer.h"
#include "platform/stream_front_end.h"
#include "wheel/chartwheel.h"

namespace {

using namespace zenqaro;

ChartState new_york_chart() {
  std::istringstream in("Job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r");
  TextScreen screen;
  StreamFrontEnd front_end(in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{14, 45, 0});
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  run_chart_entry(chart, screen, keys, clock);
  compute_calendar(chart);
  compute_angles(chart);
  compute_house_cusps(chart);
  compute_chart_points(chart);
  place_points_in_houses(chart);
  return chart;
}

// A wheel drawn once (the glyphs loaded, the question settled), ready to be drawn again.
struct DrawnWheel {
  explicit DrawnWheel(double adapter_mode)
      : chart(new_york_chart()),
        front_end(no_keys, nullptr),
        keys(screen, front_end),
        g(graphics_mode_of(wheel_screen_for(adapter_mode))) {
    chart.adapter_mode = adapter_mode;
    g.load_font();
    draw_chartwheel(chart, g, glyphs, keys);
  }
  ChartState chart;
  std::istringstream no_keys;
  TextScreen screen;
  StreamFrontEnd front_end;
  Keyboard keys;
  WheelGlyphs glyphs;
  GraphicsScreen g;
};

// Each iteration draws a later showing of the wheel.
void BM_DrawWheel(benchmark::State& state) {
  DrawnWheel w(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    draw_chartwheel(w.chart, w.g, w.glyphs, w.keys);
    benchmark::DoNotOptimize(w.g.pixels().data());
  }
}
BENCHMARK(BM_DrawWheel)->Arg(9)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WheelPng(benchmark::State& state) {
  DrawnWheel w(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> png = encode_screen_png(w.g);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_WheelPng)->Arg(9)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
