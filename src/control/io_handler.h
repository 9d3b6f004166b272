// The I/O handler of the printer and disk-file routes and its message table.
#pragma once

#include <string_view>

#include "platform/machine/errors.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// The message of a condition code, or empty when the code has no line of its own.
std::string_view io_error_message(ErrorCode code);

// An empty line, the condition's message (when it has one), and "Try again.".
void report_io_error(TextScreen& screen, ErrorCode code);

}  // namespace zenqaro
