// The three parts after the report for one fixed chart, on the console (text and colours at
// every wait) and in a file, compared with golden files that were checked by hand.
// ZENQARO_UPDATE_GOLDENS=1 rewrites the golden files; the rewritten tests are reported skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "after_report_fixture.h"

namespace zenqaro::testing::after_report {
namespace {

// A chart filled by hand: Mercury, Jupiter and the Moon in critical degrees; the Sun on the
// antiscion of Venus, Mars on the contrantiscion of the ascendant; aspects to midpoints of
// both kinds, the midheaven among the aspecting points.
void fill_golden_chart(ChartState& chart) {
  chart.point_longitude = {0,     100.5, 116.2, 78.9,  174.0, 12.9,  320.4, 279.8,
                           285.6, 227.3, 154.2, 288.3, 108.3, 239.4, 185.7, 102.9};
}

std::string golden_path(const std::string& name) {
  return std::string(ZENQARO_TEST_DATA) + "/golden/" + name;
}

char colour_code(int c) { return "0123456789abcdefghijklmnopqrstuv"[c & 31]; }

// Each row with its number, then under it the colour of every cell up to the row's last
// character (0-9, then a-v for 10-31).
std::string render_screen(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const std::string text = row(screen, r);
    char number[8];
    std::snprintf(number, sizeof number, "%2d", r);
    out += std::string(number) + "|" + text + "\n";
    if (text.empty()) continue;
    std::string colours;
    for (int c = 1; c <= static_cast<int>(text.size()); ++c)
      colours += colour_code(screen.cell(r, c).colour);
    out += "  |" + colours + "\n";
  }
  return out;
}

// Printer bytes as text: CR LF ends a line; every other byte below 32 or above 126 is
// written as <code>.
std::string render_bytes(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 13 && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "\n";
      ++i;
    } else if (b < 32 || b > 126) {
      out += "<" + std::to_string(b) + ">";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void compare_with_golden(const std::string& name, const std::string& actual) {
  const std::string path = golden_path(name);
  const char* update = std::getenv("ZENQARO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << path << ": read its diff before committing it";
  }
  const std::string expected = read_text(path);
  ASSERT_FALSE(expected.empty()) << path << " is missing; create it deliberately with "
                                 << "ZENQARO_UPDATE_GOLDENS=1 and check it by hand";
  if (expected == actual) return;
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) break;
    if (!more_e || !more_a || el != al) {
      ADD_FAILURE() << name << " differs at line " << line << "\n expected: " << el
                    << "\n   actual: " << al;
      return;
    }
  }
  ADD_FAILURE() << name << " differs";
}

void run_after_report(AfterReportRun& run) {
  Report report = run.report();
  write_critical_degrees(report);
  write_antiscia(report);
  write_midpoints(report);
}

TEST(AfterReportGolden, Console) {
  AfterReportRun run("S", "abc");
  fill_golden_chart(run.chart);
  run_after_report(run);
  ASSERT_EQ(run.waits(), 3);
  std::string rendered;
  const char* titles[] = {"after the antiscia", "after the midpoints",
                          "after the aspects to midpoints"};
  for (int w = 0; w < 3; ++w) {
    rendered += "=== screen at the wait " + std::string(titles[w]) + " ===\n";
    rendered += render_screen(run.front_end.screens_at_wait[static_cast<size_t>(w)]);
  }
  rendered += "=== screen at the end ===\n" + render_screen(run.screen);
  compare_with_golden("after_report_console.txt", rendered);
}

TEST(AfterReportGolden, DiskFile) {
  AfterReportRun run("D");
  fill_golden_chart(run.chart);
  run_after_report(run);
  EXPECT_EQ(run.waits(), 0);
  EXPECT_TRUE(run.closed);
  compare_with_golden("after_report_file.txt", render_bytes(run.bytes));
}

// The printer receives exactly the bytes of the file.
TEST(AfterReportGolden, PrinterMatchesFile) {
  AfterReportRun file("D"), printer("P");
  fill_golden_chart(file.chart);
  fill_golden_chart(printer.chart);
  run_after_report(file);
  run_after_report(printer);
  EXPECT_EQ(printer.bytes, file.bytes);
  EXPECT_EQ(printer.waits(), 0);
}

}  // namespace
}  // namespace zenqaro::testing::after_report
