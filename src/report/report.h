// The report's working context and the operations every report section shares: the channel's
// writes, console colours, the pause, own-dignity marking, positions, print zones, the printer's
// set-up line and page eject, and the strength tally.
#pragma once

#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "platform/devices/output_channel.h"
#include "platform/machine/colours.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"
#include "report/report_route.h"
#include "report/strength_tally.h"

namespace zenqaro {

struct Report {
  Report(const ChartState& chart, OutputChannel& out, TextScreen& screen, Keyboard& keys,
         ReportRoute route)
      : chart(chart), out(out), screen(screen), keys(keys), route(std::move(route)) {}

  const ChartState& chart;
  OutputChannel& out;
  TextScreen& screen;
  Keyboard& keys;
  const ReportRoute route;
  // The strength points as the sections add them, and the planets' own dignities.
  StrengthTally tally;
  // (year of the chart - 1990) * 50.23 / 3600, set at the start of the report.
  double precession_correction = 0;

  // True while the report goes to the printer or a disk file.
  bool on_paper() const { return route.on_paper(); }
  // Adds strength points to point p.
  void score(int p, double points) { tally.add(p, points); }
  // Colour changes act on the screen only; paper and files never get colour bytes.
  void colour(int c) { screen.set_colour(c); }
  // Monochrome displays: none, or the 720x348 one.
  bool monochrome() const {
    return chart.adapter_mode == AdapterMode::kNone || chart.adapter_mode == AdapterMode::kMono720x348;
  }
  // The pause between sections: on the console the bell and one key; never on paper.
  void pause();

  // A ruler's name in a cell: yellow on the console when it is the row's own planet; on
  // paper the name is followed by "*" instead. Afterwards the colour is `normal_colour`.
  void write_ruler(std::string_view name, bool own, int normal_colour);

  // A longitude as "dd SSS mm": the degree with "##", a blank, the sign, a blank, the minute
  // with "##". Nothing ends the line.
  void write_position(double w);

  // Moves to the next print zone (every 14 columns); when that zone and 14 columns after its
  // start would not fit on the line (80 on the console, 132 on paper) the line is ended instead.
  void next_print_zone();
  int line_width() const { return route.line_width(); }

  // The page-eject byte of option 17 on a line of its own.
  void write_page_eject();
};

// The printer's set-up bytes: option 18, ESC, option 20 (18 27 77 by default). The routes write
// them on a line of their own before the report, the critical degrees before their heading.
std::string printer_setup_bytes(const ChartState& chart);

// Precession since 1990 in degrees: (year - 1990) * 50.23 / 3600.
double precession_since_1990(double year);

}  // namespace zenqaro
