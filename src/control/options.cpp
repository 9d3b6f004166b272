#include "control/options.h"

#include <cmath>

#include "platform/devices/files.h"
#include "platform/machine/colours.h"
#include "platform/machine/errors.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

constexpr double kDefaults[kOptionSlots] = {
    0,                                       // (slot 0 unused)
    0,    8.5, 0,   8.5, 6.25, 3.5, 4,  3.75, 6,   5,    // 1..10
    3,    3,   3,   64,  76,   65,  12, 18,   15,  77,   // 11..20
    0,    5,   5,   -99, -99,  -99, -99, 75,  0,   0,    // 21..30
};

// The values each option takes; a line outside its option's range (or not a finite number)
// leaves the default. The switches and presets are wide, since their own users decide what
// a value means (a preset outside its field is asked for); orbs are angles; the printer codes
// are bytes.
struct OptionRange {
  double lowest, highest;
};
constexpr OptionRange kSwitch{-1e7, 1e7};  // any seven digits
constexpr OptionRange kOrb{0, 180};
constexpr OptionRange kByte{0, 255};
constexpr OptionRange kPreset{-1000, 1000};
constexpr OptionRange kRanges[kOptionSlots] = {
    kSwitch,                                                              // (slot 0 unused)
    kSwitch, kOrb,   kSwitch, kOrb,    kOrb,    kOrb,    kOrb,  kOrb,  kOrb,  kOrb,   // 1..10
    kOrb,    kOrb,   kOrb,    kByte,   kByte,   kByte,   kByte, kByte, kByte, kByte,  // 11..20
    kSwitch, kOrb,   kOrb,    kPreset, kPreset, kPreset, kPreset, kByte, kSwitch, kSwitch,  // 21..30
};

// The most of OPTIONS.FIL that is read: thirty lines with long comments fit many times over,
// and a file that never ends (a link to /dev/zero is refused, but a huge file is not) cannot
// hold up the start.
constexpr size_t kOptionsFileByteLimit = 64 * 1024;

// The options-file handler: the message at its fixed places, then a key.
void options_file_message(TextScreen& screen, Keyboard& keys) {
  screen.locate(12, 19);
  screen.set_colour(LIGHT_RED + BLINK);
  screen.write_line("ERROR with options file named OPTIONS.FIL");
  screen.locate(14, 12);
  screen.set_colour(LIGHT_CYAN);
  screen.write_line("Program will use default values for all option settings.");
  screen.locate(20, 12);
  screen.set_colour(YELLOW);
  screen.write_line("Press any key when you have acknowledged this condition.");
  keys.wait_for_key();
}

}  // namespace

bool option_in_range(int n, double value) {
  if (n < 1 || n >= kOptionSlots || !std::isfinite(value)) return false;
  const OptionRange& range = kRanges[n];
  return value >= range.lowest && value <= range.highest;
}

void set_option_defaults(ChartState& chart) {
  for (int n = 1; n < kOptionSlots; ++n) chart.options[n] = kDefaults[n];
}

void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys, const std::string& path) {
  set_option_defaults(chart);
  try {
    LineReader file(path, kOptionsFileByteLimit);
    int n = 0;
    while (!file.at_end()) {
      const std::string line = file.read_line();
      ++n;
      const double value = n < kOptionSlots ? read_number(std::string_view(line).substr(0, 7)) : 0;
      if (option_in_range(n, value)) {
        chart.options[n] = value;
      } else {
        // A line past the 30th has no slot; a value outside its option's range would make
        // the chart meaningless. Either way the line is ignored and the default stays.
        options_file_message(screen, keys);
      }
    }
    // The rest of a file longer than the limit is not read; the options read stay in force.
    if (file.cut_short()) options_file_message(screen, keys);
  } catch (const IoError&) {
    options_file_message(screen, keys);
  }
}

}  // namespace zenqaro
