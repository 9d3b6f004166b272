// Writing graphics screens as PNG files: the cost of showing one chartwheel by file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/png_writer.h"

namespace {

using zenqaro::GraphicsMode;
using zenqaro::GraphicsScreen;

// A screen with rings and spokes like a chartwheel's, so that the image compresses as a real one.
void draw_wheel(GraphicsScreen& g) {
  const int cx = g.width() / 2 - 1, cy = g.height() / 2 - 1;
  for (int r : {69, 70, 92, 93, 216, 217, 238}) g.circle(cx, cy, r, r % 7 + 9);
  g.set_colour(14);
  for (int a = 0; a <= 360; a += 30) {
    g.move_to(cx, cy);
    g.draw("TA=" + std::to_string(a) + "BU51NU106");
  }
}

void BM_EncodeScreenPng(benchmark::State& state) {
  GraphicsScreen g(static_cast<GraphicsMode>(state.range(0)));
  draw_wheel(g);
  size_t bytes = 0;
  for (auto _ : state) {
    const auto png = zenqaro::encode_screen_png(g);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  state.SetLabel(g.is_colour() ? "640x350 colour" : (g.width() == 720 ? "720x348 mono" : "640x200 two-colour"));
}
BENCHMARK(BM_EncodeScreenPng)
    ->Arg(static_cast<int>(GraphicsMode::kColour640x350))
    ->Arg(static_cast<int>(GraphicsMode::kMono720x348))
    ->Arg(static_cast<int>(GraphicsMode::kTwoColour640x200))
    ->Unit(benchmark::kMicrosecond);

// The whole save: encoding, the exclusive creation of the next free name, the write. The file
// is removed after each round so that every round takes the same name.
void BM_SaveScreenPng(benchmark::State& state) {
  GraphicsScreen g(static_cast<GraphicsMode>(state.range(0)));
  draw_wheel(g);
  char folder[] = "/tmp/zenqaro-png-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  for (auto _ : state) {
    const std::string path = zenqaro::save_screen_png(g, folder, "wheel");
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
  }
  rmdir(folder);
}
BENCHMARK(BM_SaveScreenPng)
    ->Arg(static_cast<int>(GraphicsMode::kColour640x350))
    ->Arg(static_cast<int>(GraphicsMode::kMono720x348))
    ->Arg(static_cast<int>(GraphicsMode::kTwoColour640x200))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
