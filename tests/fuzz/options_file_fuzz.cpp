// OPTIONS.FIL with any content: loading never fails, every option is a finite number, and the
// options-file message appears once for each line past the thirtieth.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control/options.h"
#include "platform/display/stream_front_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zenqaro;
  char path[] = "/tmp/zenqaro-options-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);

  TextScreen screen;
  std::istringstream keys(std::string(4096, 'x'));
  StreamFrontEnd front_end(keys, nullptr);
  Keyboard keyboard(screen, front_end);
  ChartState chart;
  reset(chart);
  load_options(chart, screen, keyboard, path);
  unlink(path);
  for (int n = 1; n <= 30; ++n)
    if (!std::isfinite(chart.option(n))) std::abort();
  if (chart.io_error_flag) std::abort();
  return 0;
}
