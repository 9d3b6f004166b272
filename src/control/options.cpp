#include "control/options.h"

#include "platform/devices.h"
#include "platform/errors.h"
#include "platform/number_text.h"

namespace zenqaro {

namespace {

constexpr double kDefaults[kOptionSlots] = {
    0,                                       // (slot 0 unused)
    0,    8.5, 0,   8.5, 6.25, 3.5, 4,  3.75, 6,   5,    // 1..10
    3,    3,   3,   64,  76,   65,  12, 18,   15,  77,   // 11..20
    0,    5,   5,   -99, -99,  -99, -99, 75,  0,   0,    // 21..30
};

// The options-file handler: the message at its fixed places, then a key.
void options_file_message(ChartState& chart, TextScreen& screen, Keyboard& keys) {
  screen.locate(12, 19);
  screen.set_colour(28);
  screen.write_line("ERROR with options file named OPTIONS.FIL");
  screen.locate(14, 12);
  screen.set_colour(11);
  screen.write_line("Program will use default values for all option settings.");
  screen.locate(20, 12);
  screen.set_colour(14);
  screen.write_line("Press any key when you have acknowledged this condition.");
  keys.wait_for_key();
  chart.io_error_flag = 1;
}

}  // namespace

void set_option_defaults(ChartState& chart) {
  for (int n = 1; n < kOptionSlots; ++n) chart.options[n] = kDefaults[n];
}

void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys, const std::string& path) {
  set_option_defaults(chart);
  chart.io_error_flag = 0;
  try {
    LineReader file(path);
    int n = 0;
    while (!file.at_end()) {
      const std::string line = file.read_line();
      ++n;
      if (n < kOptionSlots) {
        chart.options[n] = read_number(std::string_view(line).substr(0, 7));
      } else {
        // There is no slot for this line: it is ignored, the others stay.
        options_file_message(chart, screen, keys);
      }
    }
  } catch (const IoError&) {
    options_file_message(chart, screen, keys);
  }
  chart.io_error_flag = 0;
}

}  // namespace zenqaro
