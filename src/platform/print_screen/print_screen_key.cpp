#include "platform/print_screen/print_screen_key.h"

namespace zenqaro {

namespace {

int bios_video_mode(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::kTwoColour640x200: return kVideoModeTwoColour;
    case GraphicsMode::kColour640x350: return 16;
    case GraphicsMode::kMono720x348: break;
  }
  return 7;
}

}  // namespace

PrintScreenRequest print_screen_request_for(const TextScreen& text, const GraphicsScreen* shown) {
  if (!shown) return PrintScreenRequest::for_text_screen(text);
  PrintScreenRequest r =
      PrintScreenRequest::for_graphics(bios_video_mode(shown->mode()), shown->width(),
                                       shown->height());
  for (int y = 0; y < shown->height(); ++y)
    for (int x = 0; x < shown->width(); ++x)
      if (const int c = shown->point(x, y)) r.set_dot(x, y, c);
  for (int row = 1; row <= GraphicsScreen::kTextRows; ++row)
    r.set_text_row(row, shown->text_row(row));
  return r;
}

PrintScreenResult press_print_screen(const TextScreen& text, const GraphicsScreen* shown,
                                     const PlatformSettings& settings) {
  return raise_print_screen(print_screen_request_for(text, shown), settings);
}

}  // namespace zenqaro
