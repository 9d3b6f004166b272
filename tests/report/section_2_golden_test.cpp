// Section 2 for one fixed chart, on the console (text and colours at every pause, with the rows
// that scrolled away before it) and in a file with option 21 off and on, compared with golden
// files that were checked by hand. ZENQARO_UPDATE_GOLDENS=1 rewrites them on purpose; read
// their diffs before committing them.
#include <gtest/gtest.h>

#include <string>

#include "report/antiscia.h"
#include "report/conditions_and_aspects.h"
#include "report/critical_degrees.h"
#include "report/horary_report.h"
#include "report/midpoints.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

// A chart of 1990 filled by hand as the ephemeris and section 1 leave it: the Sun on Regulus
// with the bonus, Venus combust and Mercury (retrograde) under the beams, Jupiter besieged
// between Mars and Saturn in Leo, Uranus on the node's degree, Pluto on Spica, the Moon and
// Venus in their houses of joy, Jupiter exactly sextile the Moon and trine the Part of Fortune.
void fill_golden_chart(ChartState& chart) {
  chart.chart_year = 1990;
  chart.point_longitude = {0,     149.70, 161.2, 143.0, 122.5,  130.0, 137.9, 292.4,
                           282.3, 203.70, 70.0,  322.4, 142.4,  250.0, 5.4,   280.25};
  chart.house_cusp = {0,     280.25, 305.6, 333.1, 5.4,   38.2, 64.9,
                      100.25, 125.6, 153.1, 185.4, 218.2, 244.9, 0};
  chart.ascendant = 5.4;
  chart.mean_node = 322.4;
  chart.true_node = 321.15;
  for (int p = 1; p <= 13; ++p) {
    const double lambda = chart.point_longitude[p];
    chart.place_in_house(p, house_of_slot(house_slot(chart, lambda, 0)));
    chart.place_in_house_orb(p, house_of_slot(house_slot(chart, lambda, chart.option(22))));
  }
  chart.retrograde_marks = std::string(15, ' ');
  for (int p : {MERCURY, URANUS, NEPTUNE}) chart.retrograde_marks[p - 1] = 'R';
}

void run_section_2(Section2Run& run) {
  run.precession_correction = precession_since_1990(run.chart.chart_year);
  Report report = run.report();
  write_conditions_and_aspects(report);
}

TEST(Section2Golden, Console) {
  Section2Run run("S");
  fill_golden_chart(run.chart);
  run_section_2(run);
  // Before the nodes, before the page eject, before the rows of Mars, the Moon and the ascendant.
  ASSERT_EQ(run.waits(), 5);
  const char* titles[] = {"before the nodes", "before the page eject", "before the row of MARS",
                          "before the row of MOON", "before the row of ASCENDANT"};
  std::string rendered;
  size_t scrolled = 0;
  for (size_t w = 0; w < 5; ++w) {
    const TextScreen& shown = run.front_end.screens_at_wait[w];
    const auto& gone = shown.scrolled_rows();
    if (gone.size() > scrolled) {
      rendered += "=== rows scrolled away " + std::string(titles[w]) + " ===\n";
      for (size_t i = scrolled; i < gone.size(); ++i)
        rendered += "  |" + without_trailing_blanks(gone[i]) + "\n";
    }
    scrolled = gone.size();
    rendered += "=== screen at the pause " + std::string(titles[w]) + " ===\n";
    rendered += screen_text_and_colours(shown);
  }
  rendered += "=== screen at the end ===\n" + screen_text_and_colours(run.screen);
  expect_report_golden("section_2_console.txt", rendered);
}

TEST(Section2Golden, DiskFile) {
  Section2Run run("D");
  fill_golden_chart(run.chart);
  run_section_2(run);
  EXPECT_EQ(run.waits(), 0);
  expect_report_golden("section_2_file.txt", paper_text(run.bytes));
}

TEST(Section2Golden, DiskFileWithOuterPlanetsInTheGrid) {
  Section2Run run("D");
  fill_golden_chart(run.chart);
  run.chart.options[21] = 1;
  run_section_2(run);
  expect_report_golden("section_2_file_outer_planets.txt", paper_text(run.bytes));
}

// The printer receives exactly the bytes of the file.
TEST(Section2Golden, PrinterMatchesFile) {
  Section2Run file("D"), printer("P");
  fill_golden_chart(file.chart);
  fill_golden_chart(printer.chart);
  run_section_2(file);
  run_section_2(printer);
  EXPECT_EQ(printer.bytes, file.bytes);
  EXPECT_EQ(printer.waits(), 0);
}

}  // namespace
}  // namespace zenqaro::testing::section_2
