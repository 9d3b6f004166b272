// F1 on the chartwheel: the whole graphics screen printed on a dot-matrix printer that speaks
// the Epson bit-image commands, turned a quarter turn so that the wheel's long side runs down
// the paper. The command letters come from options 14, 15, 16 and 28; on the 640x200 screen
// option 29 chooses the letter (0 that of option 28, any other value that of option 15), and
// its value 1 also widens the left margin.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/machine.h"

namespace zenqaro {

// The pixel dump of the 640x200 and 640x350 screens, read point by point: 80 strips of 8
// screen columns, each screen row two printed dot columns, bottom row first (turned clockwise).
// A graphics byte of 13 is sent as 29, so that no printer takes it for a carriage return.
std::string pixel_dump_bytes(const ChartState& chart, const GraphicsScreen& g);

// The memory dump of the 720x348 screen, read from the adapter's display memory: 90 strips,
// the screen's right edge first, each line two dot columns, each byte's bits reversed so that
// the top dot is its rightmost pixel (turned counter-clockwise).
std::string memory_dump_bytes(const ChartState& chart, const GraphicsScreen& g);

// Blanks the hint texts, then sends the screen's dump to the printer ("LPT1:" for the pixel
// dump, the raw "LPT1:BIN" for the memory dump, both with no line width) and sounds the bell.
// Errors while printing are ignored: the routine runs to its end.
void print_chartwheel(const ChartState& chart, GraphicsScreen& g, Machine& machine);

}  // namespace zenqaro
