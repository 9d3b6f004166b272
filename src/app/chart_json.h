// The chart as data: one JSON object of the chart's arguments, its moments, houses, points,
// planetary day and hour, considerations, dignities with their scores, receptions, aspects and
// (when option 30 asks for it) the perfection table. Every number is the report's own: the
// positions the chart holds and the scores the report's tally arrived at.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "report/strength_tally.h"

namespace zenqaro {

// The version of the object's form; a field's meaning never changes within a version.
inline constexpr int kChartJsonFormat = 1;

// The object on one line. `tally` is the strength tally of the chart's report.
std::string chart_json(const ChartState& chart, const StrengthTally& tally);

}  // namespace zenqaro
