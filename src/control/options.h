// The thirty numeric settings: defaults, then OPTIONS.FIL line by line.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

void set_option_defaults(ChartState& chart);

// Whether option n (1 to 30) takes the value: a finite number within the option's range
// (switches and spare -1e7..1e7, orbs 0..180 degrees, printer codes 0..255, presets
// -1000..1000).
bool option_in_range(int n, double value);

// Sets the defaults, then reads the options file: line n sets option n from its first seven
// characters. A missing file, a line after the 30th, or a value outside its option's range
// shows the options-file message and waits for a key; that line's option keeps its default and
// the options read so far stay in force. Only a regular file is read (a FIFO or a device shows
// the message, as a missing file does), and only its first 64 KiB: a longer file shows the
// message once more after the lines read within them.
void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys,
                  const std::string& path = "OPTIONS.FIL");

}  // namespace zenqaro
