// The chartwheel of any chart on each of the three graphics screens: OPTIONS.FIL and the
// dialog's replies come from the fuzzer as in the whole-report target, then the wheel is drawn
// on the 640x350, 720x348 and 640x200 screens. Nothing may crash or hang, no text written on
// the wheel may show a number that is not finite, and every pixel must hold a colour of its
// screen (the drawing stays inside the frame buffer; the sanitizers catch a write past it).
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/errors.h"
#include "platform/graphics_screen.h"
#include "platform/stream_front_end.h"
#include "wheel/chartwheel.h"
#include "wheel/wheel_layout.h"

namespace {

using namespace zenqaro;

// A full set of dialog replies, for the fields the fuzzer's replies leave unanswered.
const char kChart[] = "Q\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

bool shows_no_number(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

void draw_on(ChartState& chart, Keyboard& keys, double adapter_mode) {
  chart.adapter_mode = adapter_mode;
  chart.glyphs_ready = 0;
  WheelGlyphs glyphs;
  GraphicsScreen g(graphics_mode_of(wheel_screen_for(adapter_mode)));
  draw_chartwheel(chart, g, glyphs, keys);
  if (g.pixels().size() != static_cast<size_t>(g.width()) * static_cast<size_t>(g.height()))
    std::abort();
  const int most = g.is_colour() ? 15 : 1;
  for (const uint8_t p : g.pixels())
    if (p > most) std::abort();
  for (int row = 1; row <= GraphicsScreen::kTextRows; ++row) {
    // The question is shown as typed; everything else on the wheel is the program's own text.
    std::string text = g.text_row(row);
    const size_t question = text.find(chart.wheel_question);
    if (!chart.wheel_question.empty() && question != std::string::npos)
      text.erase(question, chart.wheel_question.size());
    if (!shows_no_number(text)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('|');
  const std::string options = input.substr(0, split);
  const std::string replies = split == std::string::npos ? kChart : input.substr(split + 1);

  char path[] = "/tmp/zenqaro-wheel-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (!options.empty() &&
      write(fd, options.data(), options.size()) != static_cast<ssize_t>(options.size()))
    std::abort();
  close(fd);

  TextScreen screen;
  // After the replies: a standard chart for any field still open, a short question for the
  // wheel's prompt, then keys for any wait.
  std::istringstream keys_in(replies + std::string(kChart) + "Q\n" + std::string(256, ' '));
  StreamFrontEnd front_end(keys_in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{12, 0, 0});
  ChartState chart;
  reset(chart);
  try {
    load_options(chart, screen, keys, path);
    unlink(path);
    run_chart_entry(chart, screen, keys, clock);
    compute_calendar(chart);
    compute_angles(chart);
    compute_house_cusps(chart);
    compute_chart_points(chart);
    place_points_in_houses(chart);
    for (const double adapter_mode : {9.0, 3.0, 2.0}) draw_on(chart, keys, adapter_mode);
  } catch (const ProgramBreak&) {
    unlink(path);
  }
  return 0;
}
