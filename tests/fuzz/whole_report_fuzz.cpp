// A whole chart from any OPTIONS.FIL and any dialog replies: the chart is computed and the whole
// report, with the perfection section when option 30 asks for it, written to paper and to the
// console. Nothing may crash, hang or leave a NaN or an
// infinity on paper or on the screen.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzzed_chart.h"
#include "platform/machine/ascii_case.h"
#include "program/ephemeris_future.h"
#include "report/antiscia.h"
#include "report/conditions_and_aspects.h"
#include "report/critical_degrees.h"
#include "report/horary_report.h"
#include "report/midpoints.h"
#include "platform/devices/output_channel.h"
#include "report/perfection.h"

namespace {

using namespace zenqaro;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "nan" or "inf" in any case (printf writes "NAN" and "INF" for %E and %G) as a word of its own,
// as a number that is not finite is printed ("nan D", "-INF"); a word of the report's text that
// holds the letters is no such number.
bool shows_no_number(std::string_view shown) {
  const std::string text = lower_case(shown);
  for (const char* word : {"nan", "inf"}) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool starts = at == 0 || !is_letter(text[at - 1]);
      const bool ends = at + 3 >= text.size() || !is_letter(text[at + 3]);
      if (starts && ends) return false;
    }
  }
  return true;
}

void write_whole_report(const ChartState& chart, TextScreen& screen, Keyboard& keys, bool paper) {
  std::string bytes;
  std::unique_ptr<OutputChannel> out;
  if (paper) {
    out = std::make_unique<ByteChannel>(std::make_unique<MemorySink>(bytes), 132);
  } else {
    out = std::make_unique<ConsoleChannel>(screen);
  }
  const size_t scrolled_before = screen.scrolled_rows().size();
  Report report(chart, *out, screen, keys, paper ? ReportRoute::disk("REPORT.TXT") : ReportRoute::screen());
  write_horary_report(report);
  write_critical_degrees(report);
  write_antiscia(report);
  write_midpoints_open(report);
  // The perfection section when the input's OPTIONS.FIL asks for it (option 30 = 1), followed
  // on the program's own ephemeris as the output routes follow it.
  if (perfection_wanted(chart)) {
    EphemerisFuture future(chart);
    write_perfection(report, future);
  }
  out->close();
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
  fuzzing::FuzzedChart f(data, size, std::string(4096, ' '));
  if (!f.cast()) return 0;
  f.chart.question_text = std::string(1, 'Q');  // the typed question is printed as it stands, nan or not
  try {
    write_whole_report(f.chart, f.screen, f.keys, true);
    write_whole_report(f.chart, f.screen, f.keys, false);
  } catch (const ProgramBreak&) {
  }
  return 0;
}
