// The chart-entry dialog: collects, checks and corrects the chart data and derives the
// Greenwich time.
#pragma once

#include "control/chart_state.h"
#include "entry/chart_replies.h"
#include "place/chart_place.h"
#include "platform/machine/clock.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// Runs the dialog until the user accepts the data; leaves every chart field valid. A named
// `place` gives the zone, longitude and latitude of the first pass, and `replies` given before
// the dialog fill their fields in it (before the place and the presets); only the fields that
// neither gives are asked.
void run_chart_entry(ChartState& chart, TextScreen& screen, Keyboard& keys, const Clock& clock,
                     const ChartPlace* place = nullptr, const ChartReplies* replies = nullptr);

}  // namespace zenqaro
