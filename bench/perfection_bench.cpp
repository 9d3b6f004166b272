// Times the perfection section for one chart: the search of the seven planets' future on the
// ephemeris, the judgement of the eleven houses and the section's text on paper.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "control/chart_state.h"
#include "control/options.h"
#include "ephemeris/chart_steps.h"
#include "platform/devices/output_channel.h"
#include "platform/display/stream_front_end.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"
#include "program/ephemeris_future.h"
#include "report/perfection.h"
#include "platform/devices/output_channel.h"
#include "support/september_1990_chart.h"

namespace zenqaro {
namespace {

// The chart of 2 SEP 1990 moved to the year of the argument (2020: Jupiter and Saturn meet
// at the end of the year; 1990: Saturn stations in Capricorn).
ChartState chart_of_year(int year) {
  ChartState chart = testing::entered_september_1990_chart();
  chart.chart_year = year;
  set_option_defaults(chart);
  cast_chart(chart);
  return chart;
}

void BM_PerfectionSection(benchmark::State& state) {
  ChartState chart = chart_of_year(static_cast<int>(state.range(0)));
  TextScreen screen;
  std::istringstream in;
  StreamFrontEnd front_end(in, nullptr);
  Keyboard keys(screen, front_end);
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    ByteChannel out(std::make_unique<MemorySink>(bytes), 132);
    Report report(chart, out, screen, keys, ReportRoute::printer());
    EphemerisFuture future(chart);
    write_perfection(report, future);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PerfectionSection)->Arg(1990)->Arg(2020)->Arg(1850)->Arg(2150)->Unit(benchmark::kMicrosecond);

void BM_PerfectionSearch(benchmark::State& state) {
  const ChartState chart = chart_of_year(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EphemerisFuture future(chart);
    benchmark::DoNotOptimize(search_perfections(future).aspects.data());
  }
}
BENCHMARK(BM_PerfectionSearch)->Arg(1990)->Arg(2020)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zenqaro
BENCHMARK_MAIN();
