// The I/O handler of the printer and disk-file routes and its message table.
#pragma once

#include <string_view>

#include "control/chart_state.h"
#include "platform/machine/errors.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// The message of a condition code, or empty when the code has no line of its own.
std::string_view io_error_message(ErrorCode code);

// An empty line, the condition's message (when it has one), "Try again.", and the flag set.
void report_io_error(ChartState& chart, TextScreen& screen, ErrorCode code);

}  // namespace zenqaro
