// A whole chart from any OPTIONS.FIL and any dialog replies: the chart is computed and the whole
// report written to paper and to the console. Nothing may crash, hang or leave a NaN or an
// infinity on paper or on the screen.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/errors.h"
#include "platform/stream_front_end.h"
#include "report/sections.h"

namespace {

using namespace zenqaro;

// A full set of dialog replies, with the fuzzer's bytes standing in for some of them.
const char kChart[] = "Q\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

bool shows_no_number(const std::string& text) {
  return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

void write_whole_report(ChartState& chart, TextScreen& screen, Keyboard& keys, bool paper) {
  std::string bytes;
  std::unique_ptr<OutputChannel> out;
  if (paper) {
    out = std::make_unique<ByteChannel>(std::make_unique<MemorySink>(bytes), 132);
  } else {
    out = std::make_unique<ConsoleChannel>(screen);
  }
  chart.output_device = paper ? 1 : 0;
  chart.output_route = paper ? "D" : "S";
  chart.column_step = paper ? 30 : 26;
  const size_t scrolled_before = screen.scrolled_rows().size();
  Report report{chart, *out, screen, keys};
  write_report_section_1(report);
  write_critical_degrees(report);
  write_antiscia(report);
  write_midpoints(report);
  if (!shows_no_number(bytes)) std::abort();
  if (!paper) {
    std::string shown = screen.text();
    const auto& rows = screen.scrolled_rows();
    for (size_t i = std::min(scrolled_before, rows.size()); i < rows.size(); ++i) shown += rows[i];
    if (!shows_no_number(shown)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('|');
  const std::string options = input.substr(0, split);
  const std::string replies = split == std::string::npos ? kChart : input.substr(split + 1);

  char path[] = "/tmp/zenqaro-report-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (!options.empty() &&
      write(fd, options.data(), options.size()) != static_cast<ssize_t>(options.size()))
    std::abort();
  close(fd);

  TextScreen screen;
  std::istringstream keys_in(replies + std::string(kChart) + std::string(4096, ' '));
  StreamFrontEnd front_end(keys_in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{12, 0, 0});
  ChartState chart;
  reset(chart);
  try {
    load_options(chart, screen, keys, path);
    unlink(path);
    run_chart_entry(chart, screen, keys, clock);
    chart.question_text = "Q";  // the typed question is printed as it stands, nan or not
    compute_calendar(chart);
    compute_angles(chart);
    compute_house_cusps(chart);
    compute_chart_points(chart);
    place_points_in_houses(chart);
    write_whole_report(chart, screen, keys, true);
    write_whole_report(chart, screen, keys, false);
  } catch (const ProgramBreak&) {
    unlink(path);
  }
  return 0;
}
