// What SHIFT-PrtSc hands the print-screen service for each screen.
#include <gtest/gtest.h>

#include "platform/print_screen/print_screen_key.h"

namespace zenqaro {
namespace {

TEST(PlatformPrintScreenRequest, TheTextScreenIsModeThreeWithItsRows) {
  TextScreen text;
  text.locate(3, 32);
  text.write("ZENQARO MENU");
  const PrintScreenRequest r = print_screen_request_for(text, nullptr);
  EXPECT_EQ(r.video_mode(), 3);
  EXPECT_EQ(r.text_row(3).substr(31, 12), "ZENQARO MENU");
}

TEST(PlatformPrintScreenRequest, GraphicsScreensCarryTheirModeDotsAndText) {
  const std::pair<GraphicsMode, int> cases[] = {{GraphicsMode::kTwoColour640x200, 6},
                                                {GraphicsMode::kColour640x350, 16},
                                                {GraphicsMode::kMono720x348, 7}};
  TextScreen text;
  for (const auto& [mode, bios_mode] : cases) {
    GraphicsScreen g(mode);
    g.plot(10, 20, 1);
    g.locate(21, 65);
    g.write("Hit");
    const PrintScreenRequest r = print_screen_request_for(text, &g);
    EXPECT_EQ(r.video_mode(), bios_mode);
    EXPECT_EQ(r.read_dot(10, 20), 1) << bios_mode;
    EXPECT_EQ(r.read_dot(11, 20), 0) << bios_mode;
    EXPECT_EQ(r.read_dot(0, g.height() + 2), 0) << bios_mode;  // rows past the screen read 0
    EXPECT_EQ(r.text_row(21).substr(64, 3), "Hit") << bios_mode;
  }
}

}  // namespace
}  // namespace zenqaro
