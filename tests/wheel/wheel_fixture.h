// A real chart for the wheel's whole-screen tests: the dialog's replies through the chart steps,
// drawn on a graphics screen with keys from a string.
#pragma once

#include <png.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/psf_font.h"
#include "wheel/chartwheel.h"

namespace zenqaro::testing {

// New York, 2 September 1990, 2.45 P.M., Placidus; the question longer than the wheel's 12.
inline constexpr const char* kNewYorkReplies =
    "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

struct WheelRig {
  explicit WheelRig(AdapterMode adapter_mode, const std::string& keys_text = "",
                    const char* replies = kNewYorkReplies)
      : input(std::string(replies) + keys_text), front_end(input, nullptr), keys(screen, front_end) {
    enter_chart(adapter_mode);
  }
  // A new chart from the replies waiting in the input, as the program starts each chart.
  void enter_chart(AdapterMode adapter_mode) {
    wheel = WheelState{};
    reset(chart);
    set_option_defaults(chart);
    run_chart_entry(chart, screen, keys, clock);
    cast_chart(chart);
    chart.adapter_mode = adapter_mode;
  }
  // The wheel drawn on a screen of the chart's mode.
  std::unique_ptr<GraphicsScreen> draw(const std::string& font_folder = default_font_folder()) {
    auto g = std::make_unique<GraphicsScreen>(
        graphics_mode_of(wheel_screen_for(chart.adapter_mode)), font_folder);
    draw_chartwheel(chart, *g, wheel, keys);
    return g;
  }
  std::istringstream input;
  TextScreen screen;
  StreamFrontEnd front_end;
  Keyboard keys;
  FixedClock clock{TimeOfDay{14, 45, 0}};
  ChartState chart;
  WheelState wheel;
};

// A PNG file's pixels as RGB bytes, with its size; empty when it cannot be read.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
inline RgbImage read_png_rgb(const std::string& path) {
  RgbImage out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

}  // namespace zenqaro::testing
