// The menu's three output routes: the report on the screen, the printer or a disk file.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/machine/machine.h"

namespace zenqaro {

// The directory part of a typed file name: up to and including its last "/", "\" or ":".
std::string path_prefix(const std::string& name);

void run_screen_route(const ChartState& chart, Machine& machine);
void run_printer_route(const ChartState& chart, Machine& machine);
void run_disk_route(const ChartState& chart, Machine& machine);

}  // namespace zenqaro
