// The three parts after the report for one fixed chart, on the console (text and colours at
// every wait) and in a file, compared with golden files that were checked by hand.
// ZENQARO_UPDATE_GOLDENS=1 rewrites the golden files; the rewritten tests are reported skipped.
#include <gtest/gtest.h>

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
    rendered += screen_text_and_colours(run.front_end.screens_at_wait[static_cast<size_t>(w)]);
  }
  rendered += "=== screen at the end ===\n" + screen_text_and_colours(run.screen);
  expect_report_golden("after_report_console.txt", rendered);
}

TEST(AfterReportGolden, DiskFile) {
  AfterReportRun run("D");
  fill_golden_chart(run.chart);
  run_after_report(run);
  EXPECT_EQ(run.waits(), 0);
  EXPECT_TRUE(run.closed);
  expect_report_golden("after_report_file.txt", paper_text(run.bytes));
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
