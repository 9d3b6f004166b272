/*
 * Prepares the screen and the chart state before the sections write: the text screen is set and
 * cleared first, so the disk notice lands on an empty screen, then the question opens the report.
 */
#include "report/report_start.h"

#include <string>

#include "platform/machine/ascii_case.h"

namespace zenqaro {

void start_report(Report& report) {
  ChartState& chart = report.chart;
  report.screen.set_text_mode();
  report.screen.clear_screen();
  report.precession_correction = precession_since_1990(chart.chart_year);
  if (chart.output_route == OutputRoute::kDisk) {
    // The notice stays on the screen while the file is written.
    report.screen.locate(5, 21);
    report.colour(LIGHT_GREEN + BLINK);
    report.screen.write_line("I am printing to disk file '" + upper_case(chart.report_file_name) +
                             "'");
  } else if (chart.output_route == OutputRoute::kPrinter) {
    report.screen.locate(12, 30);
  }
  report.colour(WHITE);
  report.out.write_line(chart.question_text);
  // Later lists add to these scores, so an earlier report's points must not remain.
  for (int p = 1; p <= 15; ++p) chart.point_score[p] = 0;
}

}  // namespace zenqaro
