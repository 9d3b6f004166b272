// Section 1 of the report for three fixed charts, in a disk file (the printer's byte stream)
// and on the console (text and colours at the pause), compared with golden files that were
// checked by hand. ZENQARO_UPDATE_GOLDENS=1 rewrites them; read their diffs before committing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/golden.h"
#include "report/section_1.h"
#include "section_1_charts.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

std::string golden_path(const std::string& name) {
  return std::string(ZENQARO_TEST_DATA) + "/golden/" + name;
}

char colour_code(int c) { return "0123456789abcdefghijklmnopqrstuv"[c & 31]; }

// The rows that scrolled away, then each screen row with its number and, under it, the colour
// of every cell up to the row's last character (0-9, then a-v for 10-31).
std::string render_screen(const TextScreen& screen) {
  std::string out;
  for (const std::string& gone : screen.scrolled_rows()) {
    std::string text = gone;
    text.erase(text.find_last_not_of(' ') + 1);
    out += "scrolled|" + text + "\n";
  }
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

// Printer bytes as text: CR LF ends a line, which is shown ending in "|" so that trailing
// blanks can be read; every other byte below 32 or above 126 is written as <code>.
std::string render_bytes(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 13 && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "|\n";
      ++i;
    } else if (b < 32 || b > 126) {
      out += "<" + std::to_string(b) + ">";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

struct GoldenChart {
  const char* name;
  const ChartData* data;
};

const GoldenChart kCharts[] = {
    {"new_york", &kNewYork}, {"sydney", &kSydney}, {"tromso", &kTromso}};

class Section1Golden : public ::testing::TestWithParam<GoldenChart> {};

TEST_P(Section1Golden, DiskFile) {
  Section1Run run("D");
  run.chart.report_file_name = "ring.txt";
  fill_chart(run.chart, *GetParam().data);
  // The menu opens the file with the printer's set-up line: option 18, ESC, option 20.
  run.channel->write_line("\x12\x1bM");
  Report report = run.report();
  write_section_1_parts(report);
  EXPECT_EQ(run.waits(), 0);
  expect_golden(golden_path(std::string("section_1_") + GetParam().name + "_file.txt"),
                render_bytes(run.bytes));
}

TEST_P(Section1Golden, Console) {
  Section1Run run("S");
  fill_chart(run.chart, *GetParam().data);
  Report report = run.report();
  write_section_1_parts(report);
  ASSERT_EQ(run.waits(), 1);
  EXPECT_EQ(run.screen.bell_count(), 1);
  expect_golden(golden_path(std::string("section_1_") + GetParam().name + "_console.txt"),
                render_screen(run.front_end.screens_at_wait.at(0)));
}

// The printer receives exactly the bytes of the file.
TEST_P(Section1Golden, PrinterMatchesFile) {
  Section1Run file("D"), printer("P");
  fill_chart(file.chart, *GetParam().data);
  fill_chart(printer.chart, *GetParam().data);
  Report file_report = file.report();
  Report printer_report = printer.report();
  write_section_1_parts(file_report);
  write_section_1_parts(printer_report);
  EXPECT_EQ(printer.bytes, file.bytes);
  EXPECT_EQ(printer.waits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Charts, Section1Golden, ::testing::ValuesIn(kCharts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro::testing::section_1
