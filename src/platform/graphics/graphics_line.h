// A typed line over a graphics screen (the chartwheel's question).
#pragma once

#include <string>

#include "platform/graphics/graphics_screen.h"
#include "platform/machine/keyboard.h"

namespace zenqaro {

// read_line over a graphics screen (the chartwheel's question): writes "? " at the screen's text
// cursor in its current colour, echoes the typed line there and ends the line. The graphics
// screen is shown while the line is typed.
std::string read_line_over_graphics(GraphicsScreen& screen, Keyboard& keys);

}  // namespace zenqaro
