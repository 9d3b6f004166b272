// A dialog run through scripted keys: the standard replies of one chart, any step's replies
// replaced, options preset, and the screen and chart fields left to inspect.
#pragma once

#include <array>
#include <map>
#include <sstream>
#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"
#include "support/chart_state_printers.h"

namespace zenqaro::entry_testing {

enum Step : size_t { kQuestion, kDate, kTime, kMeridiem, kZone, kLongitude, kLatitude, kHouse };

// One chart's replies, step by step, each ended by RETURN.
inline const std::array<std::string, 8> kStandardReplies = {
    "WILL IT RAIN?\n", "02 SEP 1990\n", "2:45\n", "p\n", "5\n", "74.20\n", "41.52\n", "p\n"};

// The replies of the first pass with some steps' replies replaced (an empty text: the step
// takes no reply, being preset), then `after` (the correction menu's keys).
inline std::string script(const std::map<Step, std::string>& replaced = {},
                          const std::string& after = "\n") {
  std::string keys;
  for (size_t s = 0; s < kStandardReplies.size(); ++s) {
    const auto it = replaced.find(static_cast<Step>(s));
    keys += it == replaced.end() ? kStandardReplies[s] : it->second;
  }
  return keys + after;
}

// The replies of the steps before `step`: the dialog then waits for that step's reply.
inline std::string replies_before(Step step) {
  std::string keys;
  for (size_t s = 0; s < step; ++s) keys += kStandardReplies[s];
  return keys;
}

struct EntryRun {
  explicit EntryRun(const std::string& keys_text, const std::map<int, double>& options = {},
                    const ChartPlace* place = nullptr, const FixedClock& computer_clock = kClock)
      : input(keys_text), clock(computer_clock) {
    reset(chart);
    set_option_defaults(chart);
    for (const auto& [n, value] : options) chart.options[n] = value;
    try {
      run_chart_entry(chart, screen, keys, clock, place);
      finished = true;
    } catch (const ProgramBreak&) {
      // The keys ran out: the screen shows the dialog waiting for the next one.
    }
  }
  // The dialog returned and took every key: nothing was asked more or less often than the
  // script expects.
  bool used_exactly_its_keys() { return finished && input.peek() == EOF; }
  // Row text from `column` (from 1), trailing blanks removed.
  std::string row(int r, int column = 1) const {
    std::string text = screen.row_text(r).substr(static_cast<size_t>(column - 1));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int colour(int r, int column) const { return screen.cell(r, column).colour; }

  std::istringstream input;
  TextScreen screen;
  StreamFrontEnd front_end{input, nullptr};
  Keyboard keys{screen, front_end};
  // The computer's clock: 9:05:07 A.M. on 17 March 2024.
  static inline const FixedClock kClock{TimeOfDay{9, 5, 7}, ClockDate{2024, 3, 17}};
  FixedClock clock;
  ChartState chart;
  bool finished = false;
};

}  // namespace zenqaro::entry_testing
