// The thirty numeric settings: defaults, then OPTIONS.FIL line by line.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace zenqaro {

void set_option_defaults(ChartState& chart);

// Sets the defaults, then reads the options file: line n sets option n from its first seven
// characters. A missing file, or a line after the 30th, shows the options-file message and
// waits for a key; the options read so far stay in force.
void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys,
                  const std::string& path = "OPTIONS.FIL");

}  // namespace zenqaro
