// Drawing the whole chartwheel of one chart on each screen, and writing its PNG.
#include <benchmark/benchmark.h>

#include <sstream>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "new_york_chart.h"
#include "platform/display/stream_front_end.h"
#include "platform/graphics/png_writer.h"
#include "wheel/chartwheel.h"

namespace {

using namespace zenqaro;

using bench::new_york_chart;

// A wheel drawn once (the glyphs loaded, the question settled), ready to be drawn again.
struct DrawnWheel {
  explicit DrawnWheel(AdapterMode adapter_mode)
      : chart(new_york_chart()),
        front_end(no_keys, nullptr),
        keys(screen, front_end),
        g(graphics_mode_of(wheel_screen_for(adapter_mode))) {
    chart.adapter_mode = adapter_mode;
    g.load_font();
    draw_chartwheel(chart, g, wheel, keys);
  }
  ChartState chart;
  std::istringstream no_keys;
  TextScreen screen;
  StreamFrontEnd front_end;
  Keyboard keys;
  WheelState wheel;
  GraphicsScreen g;
};

// Each iteration draws a later showing of the wheel.
void BM_DrawWheel(benchmark::State& state) {
  DrawnWheel w(static_cast<AdapterMode>(state.range(0)));
  for (auto _ : state) {
    draw_chartwheel(w.chart, w.g, w.wheel, w.keys);
    benchmark::DoNotOptimize(w.g.pixels().data());
  }
}
BENCHMARK(BM_DrawWheel)->Arg(9)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WheelPng(benchmark::State& state) {
  DrawnWheel w(static_cast<AdapterMode>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> png = encode_screen_png(w.g);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_WheelPng)->Arg(9)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
