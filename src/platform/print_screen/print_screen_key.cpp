#include "platform/print_screen/print_screen_key.h"

#include "platform/devices/break_key.h"
#include "platform/print_screen/bios_print_screen.h"
#include "platform/print_screen/printer_port.h"

namespace zenqaro {

namespace {

// How long a client waits for the handler's answer: a dump on a slow printer takes a while;
// the PC waited for it too.
constexpr int kAnswerTimeoutMs = 60000;

int bios_video_mode(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::kTwoColour640x200: return kVideoModeTwoColour;
    case GraphicsMode::kColour640x350: return 16;
    case GraphicsMode::kMono720x348: break;
  }
  return 7;
}

// The vector points into the BIOS: its own print-screen prints the text screen.
PrintScreenResult print_in_the_bios(const PrintScreenRequest& request,
                                    const PlatformSettings& settings) {
  PrinterPort printer(settings);
  PrintScreenStatus status;
  const PrintScreenResult result = bios_print_screen(request, printer, status);
  return after_printer_closed(result, printer.close());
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

PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings,
                                     const Rendezvous& rendezvous) {
  // The wait may be long (a slow printer, or one that takes nothing until its time-out): Ctrl-C
  // still ends the program meanwhile.
  const BreakKeyRaisesSignal break_key;
  auto connection = HandlerConnection::connect_to(rendezvous);
  if (!connection) return print_in_the_bios(request, settings);
  uint8_t answer[kAnswerSize];
  const bool answered = connection->exchange(encode_request(request), answer, kAnswerTimeoutMs);
  const auto result =
      answered ? decode_answer(std::span<const uint8_t>(answer, sizeof answer)) : std::nullopt;
  return result ? *result : PrintScreenResult{PrintScreenOutcome::no_answer, 0, true};
}

PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings) {
  return raise_print_screen(request, settings, print_screen_rendezvous());
}

PrintScreenResult press_print_screen(const TextScreen& text, const GraphicsScreen* shown,
                                     const PlatformSettings& settings) {
  return raise_print_screen(print_screen_request_for(text, shown), settings);
}

}  // namespace zenqaro
