// Writing the chart page: the whole page of one chart drawn as a PDF and as an SVG in memory,
// each time from nothing (the font found through fontconfig, the layout set, the surface
// written), as F2, F3 and the command line's page do; and written as a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "new_york_chart.h"
#include "wheel/chart_page.h"

namespace {

using namespace zenqaro;

void BM_ChartPage(benchmark::State& state) {
  const ChartState chart = bench::new_york_chart();
  PageStyle style;
  style.paper = a4_page_paper();
  style.colour = state.range(1) != 0;
  const PageFormat format = state.range(0) == 0 ? PageFormat::kPdf : PageFormat::kSvg;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = chart_page_bytes(chart, format, style);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// Arguments: 0 PDF, 1 SVG; 0 black, 1 colour.
BENCHMARK(BM_ChartPage)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void BM_ChartPageFile(benchmark::State& state) {
  const ChartState chart = bench::new_york_chart();
  char folder[] = "/tmp/chart_page_bench_XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(folder) + "/page.pdf";
  for (auto _ : state) {
    write_chart_page(chart, path, {});
    state.PauseTiming();
    ::unlink(path.c_str());
    state.ResumeTiming();
  }
  ::rmdir(folder);
}
BENCHMARK(BM_ChartPageFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
