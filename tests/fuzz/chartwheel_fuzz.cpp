// The chartwheel of any chart on each of the three graphics screens: OPTIONS.FIL and the
// dialog's replies come from the fuzzer as in the whole-report target, then the wheel is drawn
// on the 640x350, 720x348 and 640x200 screens. Nothing may crash or hang, no text written on
// the wheel may show a number that is not finite, and every pixel must hold a colour of its
// screen (the drawing stays inside the frame buffer; the sanitizers catch a write past it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzzed_chart.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/ascii_case.h"
#include "wheel/chartwheel.h"
#include "wheel/wheel_layout.h"

namespace {

using namespace zenqaro;

bool shows_no_number(std::string_view shown) {
  const std::string text = lower_case(shown);
  return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

void draw_on(ChartState& chart, Keyboard& keys, AdapterMode adapter_mode) {
  chart.adapter_mode = adapter_mode;
  WheelState wheel;
  GraphicsScreen g(graphics_mode_of(wheel_screen_for(adapter_mode)));
  draw_chartwheel(chart, g, wheel, keys);
  if (g.pixels().size() != static_cast<size_t>(g.width()) * static_cast<size_t>(g.height()))
    std::abort();
  const int most = g.is_colour() ? 15 : 1;
  for (const uint8_t p : g.pixels())
    if (p > most) std::abort();
  for (int row = 1; row <= GraphicsScreen::kTextRows; ++row) {
    // The question is shown as typed; everything else on the wheel is the program's own text.
    std::string text = g.text_row(row);
    const size_t question = text.find(wheel.question);
    if (!wheel.question.empty() && question != std::string::npos)
      text.erase(question, wheel.question.size());
    if (!shows_no_number(text)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // After the replies and the standard chart: a short question for the wheel's prompt, then
  // keys for any wait.
  fuzzing::FuzzedChart f(data, size, "Q\n" + std::string(256, ' '));
  if (!f.cast()) return 0;
  try {
    for (const AdapterMode adapter_mode : {AdapterMode::kColour640x350, AdapterMode::kMono720x348,
                                           AdapterMode::kTwoColour640x200})
      draw_on(f.chart, f.keys, adapter_mode);
  } catch (const ProgramBreak&) {
  }
  return 0;
}
