// OPTIONS.FIL with any content: loading never fails, every option is a finite number, and the
// options-file message (which takes a key) appears once for all the lines past the thirtieth,
// and at most once for any line.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "control/options.h"
#include "platform/display/stream_front_end.h"

namespace {

// The lines of a DOS text file: each ends at LF, CR LF or a CR alone, the last one also at the
// end of the text, and the text ends at its first byte 26 (the end-of-file mark).
size_t lines_of_text(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') ++lines;
  }
  const bool open_last_line = !text.empty() && text.back() != '\n' && text.back() != '\r';
  return lines + (open_last_line ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zenqaro;
  char path[] = "/tmp/zenqaro-options-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);

  TextScreen screen;
  // One key for every message there can be: one a line, and one for a file that cannot be read.
  const size_t lines = lines_of_text(std::string_view(reinterpret_cast<const char*>(data), size));
  std::istringstream keys(std::string(lines + 1, 'x'));
  StreamFrontEnd front_end(keys, nullptr);
  Keyboard keyboard(screen, front_end);
  ChartState chart;
  reset(chart);
  load_options(chart, screen, keyboard, path);
  unlink(path);
  for (int n = 1; n <= 30; ++n)
    if (!std::isfinite(chart.option(n))) std::abort();
  const auto messages = static_cast<size_t>(keys.tellg());
  if (messages > std::min<size_t>(lines, 31) || (lines > 30 && messages == 0)) std::abort();
  return 0;
}
