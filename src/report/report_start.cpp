/*
 * Prepares the screen and the report's shared state, then writes the question to the report's
 * channel. It belongs before the sections, because clearing the tally discards any points already
 * added.
 */
#include "report/report_start.h"

#include <string>

#include "platform/machine/ascii_case.h"

namespace zenqaro {

void start_report(Report& report) {
  const ChartState& chart = report.chart;
  report.screen.set_text_mode();
  report.screen.clear_screen();
  report.precession_correction = precession_since_1990(chart.chart_year);
  if (report.route.to_disk()) {
    // The notice stays on the screen while the file is written.
    report.screen.locate(5, 21);
    report.colour(LIGHT_GREEN + BLINK);
    report.screen.write_line("I am printing to disk file '" + upper_case(report.route.file_name()) +
                             "'");
  } else if (report.route.to_printer()) {
    report.screen.locate(12, 30);
  }
  // Ends the blinking green of the disk notice, which later screen text would otherwise inherit.
  report.colour(WHITE);
  report.out.write_line(chart.question_text);
  report.tally.clear();
}

}  // namespace zenqaro
