// The streams that the viewer's screen-print tests render are made by the test's own generators.
// Here the program's printed chartwheel and grdump make them from the same screens: the bytes
// must be the same, so that every page checked there is the page of a real print.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "control/chart_state.h"
#include "control/options.h"
#include "grdump/screen_dump.h"
#include "platform/graphics/graphics_screen.h"
#include "print_streams.h"
#include "wheel/printed_wheel.h"

namespace zenqaro::prnview {
namespace {

using testing::Bytes;
using testing::Screen;

std::unique_ptr<GraphicsScreen> drawn(const Screen& s, GraphicsMode mode) {
  auto g = std::make_unique<GraphicsScreen>(mode);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.at(x, y)) g->plot(x, y, 1);
  return g;
}

ChartState chart_with_defaults(AdapterMode adapter_mode) {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  // Set last, so that neither call above can replace it.
  chart.adapter_mode = adapter_mode;
  return chart;
}

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(RealPrintStreams, PixelDumpsAreTheStreamsTheViewerIsCheckedOn) {
  for (const auto& [mode, width, height, adapter] :
       {std::tuple{GraphicsMode::kColour640x350, 640, 350, AdapterMode::kColour640x350},
        std::tuple{GraphicsMode::kTwoColour640x200, 640, 200, AdapterMode::kTwoColour640x200}}) {
    const Screen s = testing::sample_screen(width, height);
    const auto g = drawn(s, mode);
    ChartState chart = chart_with_defaults(adapter);
    EXPECT_EQ(bytes(pixel_dump_bytes(chart, *g)), testing::pixel_dump_stream(s)) << height;
    if (height == 200) {
      // This option matches the generator's wide margin: 23 spaces before each strip instead of 7,
      // and ESC L graphics instead of ESC K. The generator has no such variant for 350 lines.
      chart.options[29] = 1;
      EXPECT_EQ(bytes(pixel_dump_bytes(chart, *g)), testing::pixel_dump_stream(s, true));
    }
  }
}

TEST(RealPrintStreams, MemoryDumpIsTheStreamTheViewerIsCheckedOn) {
  const Screen s = testing::sample_screen(720, 348);
  const auto g = drawn(s, GraphicsMode::kMono720x348);
  EXPECT_EQ(bytes(memory_dump_bytes(chart_with_defaults(AdapterMode::kMono720x348), *g)), testing::memory_dump_stream(s));
}

TEST(RealPrintStreams, GrdumpsDumpIsTheStreamTheViewerIsCheckedOn) {
  const Screen s = testing::sample_screen(640, 200);
  struct Video : VideoBios {
    const Screen& s;
    explicit Video(const Screen& screen) : s(screen) {}
    int video_mode() const override { return 6; }
    int read_dot(int x, int y) const override {
      // Bands are six rows high, so the last starts at 198 and reaches row 203; rows from 200 on
      // read as unlit.
      return x < s.width && y < s.height && s.at(x, y) ? 1 : 0;
    }
  } video(s);
  struct Recorder : PrinterBios {
    Bytes out;
    uint8_t print_character(uint8_t b) override {
      out.push_back(b);
      // Reporting ready each time lets the dump run to its end.
      return printer_status::kReady;
    }
  } printer;
  grdump::dump_screen(*grdump::layout_for_mode(6), video, printer);
  EXPECT_EQ(printer.out, testing::grdump_stream(s));
}

}  // namespace
}  // namespace zenqaro::prnview
