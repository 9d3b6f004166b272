// Section 1 of the report for three fixed charts, in a disk file (the printer's byte stream)
// and on the console (text and colours at the pause), compared with golden files that were
// checked by hand. ZENQARO_UPDATE_GOLDENS=1 rewrites them; read their diffs before committing.
#include <gtest/gtest.h>

#include <string>

#include "report/chart_and_dignities.h"
#include "section_1_charts.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// The rows that scrolled away, then each screen row with its number and, under it, the colour
// of every cell up to the row's last character.
std::string render_screen(const TextScreen& screen) {
  std::string out;
  for (const std::string& gone : screen.scrolled_rows())
    out += "scrolled|" + without_trailing_blanks(gone) + "\n";
  return out + screen_text_and_colours(screen);
}

// Printer bytes as text, each line shown ending in "|" so that trailing blanks can be read.
std::string render_bytes(const std::string& bytes) { return paper_text(bytes, "|\n"); }

struct GoldenChart {
  const char* name;
  const ChartData* data;
};
void PrintTo(const GoldenChart& c, std::ostream* os) { *os << c.name; }

const GoldenChart kCharts[] = {
    {"new_york", &kNewYork}, {"sydney", &kSydney}, {"tromso", &kTromso}};

class Section1Golden : public ::testing::TestWithParam<GoldenChart> {};

TEST_P(Section1Golden, DiskFile) {
  Section1Run run("D");
  run.file_name = "ring.txt";
  fill_chart(run.chart, *GetParam().data);
  // The menu opens the file with the printer's set-up line: option 18, ESC, option 20.
  run.channel->write_line("\x12\x1bM");
  Report report = run.report();
  write_chart_and_dignities(report);
  EXPECT_EQ(run.waits(), 0);
  expect_report_golden(std::string("section_1_") + GetParam().name + "_file.txt",
                       render_bytes(run.bytes));
}

TEST_P(Section1Golden, Console) {
  Section1Run run("S");
  fill_chart(run.chart, *GetParam().data);
  Report report = run.report();
  write_chart_and_dignities(report);
  ASSERT_EQ(run.waits(), 1);
  EXPECT_EQ(run.screen.bell_count(), 1);
  expect_report_golden(std::string("section_1_") + GetParam().name + "_console.txt",
                       render_screen(run.front_end.screens_at_wait.at(0)));
}

// The printer receives exactly the bytes of the file.
TEST_P(Section1Golden, PrinterMatchesFile) {
  Section1Run file("D"), printer("P");
  fill_chart(file.chart, *GetParam().data);
  fill_chart(printer.chart, *GetParam().data);
  Report file_report = file.report();
  Report printer_report = printer.report();
  write_chart_and_dignities(file_report);
  write_chart_and_dignities(printer_report);
  EXPECT_EQ(printer.bytes, file.bytes);
  EXPECT_EQ(printer.waits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Charts, Section1Golden, ::testing::ValuesIn(kCharts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro::testing::section_1
