// The menu's three output routes: the report on the screen, the printer or a disk file.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/machine/machine.h"
#include "report/report.h"

namespace zenqaro {

// The directory part of a typed file name: up to and including its last "/", "\" or ":".
std::string path_prefix(const std::string& name);

// The whole report on its route: the horary report, then (with `after_report`) the critical
// degrees, antiscia and midpoints, then the perfection table when option 30 asks for it; the
// channel is closed at the end. A failing device throws IoError.
void write_whole_report(Report& report, bool after_report);

// What the disk route writes into the file `file_name` for the chart: the printer's set-up line
// and the whole report, as bytes; and the strength tally the report arrived at.
struct DiskReport {
  std::string bytes;
  StrengthTally tally;
};
DiskReport disk_report(const ChartState& chart, const std::string& file_name, TextScreen& screen,
                       Keyboard& keys);

void run_screen_route(const ChartState& chart, Machine& machine);
void run_printer_route(const ChartState& chart, Machine& machine);
void run_disk_route(const ChartState& chart, Machine& machine);

}  // namespace zenqaro
