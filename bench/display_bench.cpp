// Showing a graphics screen inline: the 4:3 picture at an xterm's size (80x25 cells of 10x20
// pixels: 664x498) and its sixel stream, and the kitty stream of the same picture.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/display_kitty.h"
#include "platform/display/display_picture.h"
#include "platform/display/display_sixel.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/png_writer.h"

namespace {

using zenqaro::GraphicsMode;
using zenqaro::GraphicsScreen;

void draw_wheel(GraphicsScreen& g) {
  const int cx = g.width() / 2 - 1, cy = g.height() / 2 - 1;
  // Keeps colours within 9 to 15: radius 69 gives 69 % 7 + 9 = 15, radius 70 gives 9.
  for (int r : {69, 70, 92, 93, 216, 217, 238}) g.circle(cx, cy, r, r % 7 + 9);
  g.set_colour(14);
  for (int a = 0; a <= 360; a += 30) {
    // The pen must return to the centre each time, as NU106 draws the spoke and goes back only to
    // where BU51 left it, 51 units out.
    g.move_to(cx, cy);
    g.draw("TA=" + std::to_string(a) + "BU51NU106");
  }
}

// The box is 80 cells of 10 pixels by 24 of the 25 rows of 20, so 800x480.
const zenqaro::PictureSize kXtermPicture = zenqaro::four_by_three_within(800, 24 * 20);

void BM_PictureOfScreen(benchmark::State& state) {
  GraphicsScreen g(static_cast<GraphicsMode>(state.range(0)));
  draw_wheel(g);
  // The temporary picture lives to the end of this full expression, so the pixel pointer stays
  // valid.
  for (auto _ : state) benchmark::DoNotOptimize(zenqaro::picture_of(g, kXtermPicture).pixels.data());
}

void BM_SixelOfPicture(benchmark::State& state) {
  GraphicsScreen g(static_cast<GraphicsMode>(state.range(0)));
  draw_wheel(g);
  // Made once, ahead of the loop, so that only the sixel encoding is timed.
  const zenqaro::DisplayPicture p = zenqaro::picture_of(g, kXtermPicture);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string s = zenqaro::encode_sixel(p);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["sixel_bytes"] = static_cast<double>(bytes);
}

void BM_KittyOfPicture(benchmark::State& state) {
  GraphicsScreen g(static_cast<GraphicsMode>(state.range(0)));
  draw_wheel(g);
  const zenqaro::DisplayPicture p = zenqaro::picture_of(g, kXtermPicture);
  size_t bytes = 0;
  for (auto _ : state) {
    // The PNG is encoded anew in each round, so its cost counts along with the kitty stream's.
    const auto png = zenqaro::encode_indexed_png(p.pixels, p.width, p.height, p.colour);
    const std::string s = zenqaro::kitty_show_png(png, 7, 66, 24);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["kitty_bytes"] = static_cast<double>(bytes);
}

// Starts with an arrow, so it must directly follow BENCHMARK(...); each Arg arrives as
// state.range(0).
#define ZENQARO_SCREENS_ARGS                              \
  ->Arg(static_cast<int>(GraphicsMode::kColour640x350))   \
      ->Arg(static_cast<int>(GraphicsMode::kMono720x348)) \
      ->Arg(static_cast<int>(GraphicsMode::kTwoColour640x200))->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PictureOfScreen) ZENQARO_SCREENS_ARGS;
BENCHMARK(BM_SixelOfPicture) ZENQARO_SCREENS_ARGS;
BENCHMARK(BM_KittyOfPicture) ZENQARO_SCREENS_ARGS;

}  // namespace

BENCHMARK_MAIN();
