// The presets of options 24 to 27: fields the options file fills in so that they need not be
// typed for every chart. A preset that its field would refuse counts as no preset, and the
// field is asked.
#pragma once

#include <optional>
#include <string>

#include "control/chart_state.h"

namespace zenqaro {

// The value that means "ask".
constexpr double kAskValue = -99;

// Option 24: the zone in hours, -12 to 12.
std::optional<double> zone_preset(const ChartState& chart);
// Options 25 and 26 as the reply text they stand for: the number as the console writes it,
// with its leading blank when positive (" 122.07"), within the field's range.
std::optional<std::string> longitude_preset(const ChartState& chart);
std::optional<std::string> latitude_preset(const ChartState& chart);
// Option 27: 1 Placidus, 2 Regiomontanus, 3 Koch.
std::optional<HouseSystem> house_system_preset(const ChartState& chart);

}  // namespace zenqaro
