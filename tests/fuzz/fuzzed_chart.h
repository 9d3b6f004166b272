// A chart cast from the fuzzer's bytes, for the targets that judge what the program makes of
// any chart: the bytes before the first '|' are OPTIONS.FIL, the rest the dialog's replies (a
// standard chart when there is no '|'). A standard chart follows the replies for any field they
// leave open, then `keys_after` for the waits that come later.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"

namespace zenqaro::fuzzing {

// A full set of dialog replies, for the fields the fuzzer's replies leave unanswered.
inline constexpr const char* kStandardChart = "Q\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

struct FuzzedChart {
  FuzzedChart(const uint8_t* data, size_t size, const std::string& keys_after) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('|');
    options = input.substr(0, split);
    const std::string replies =
        split == std::string::npos ? kStandardChart : input.substr(split + 1);
    keys_in.str(replies + kStandardChart + keys_after);
  }

  // The options file, the dialog and the chart steps; false when the keys ran out first (the
  // end of input ends the program as CTRL-BREAK does).
  bool cast() {
    char path[] = "/tmp/zenqaro-chart-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    if (!options.empty() &&
        write(fd, options.data(), options.size()) != static_cast<ssize_t>(options.size()))
      std::abort();
    close(fd);
    reset(chart);
    try {
      load_options(chart, screen, keys, path);
      unlink(path);
      run_chart_entry(chart, screen, keys, clock);
      cast_chart(chart);
      return true;
    } catch (const ProgramBreak&) {
      unlink(path);
      return false;
    }
  }

  std::string options;
  TextScreen screen;
  std::istringstream keys_in;
  StreamFrontEnd front_end{keys_in, nullptr};
  Keyboard keys{screen, front_end};
  FixedClock clock{TimeOfDay{12, 0, 0}};
  ChartState chart;
};

}  // namespace zenqaro::fuzzing
