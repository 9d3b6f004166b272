// The considerations before judgement: the classic warnings that a chart may not be fit to
// judge, one line each between two empty lines.
#pragma once

#include <string_view>
#include <vector>

#include "report/report.h"

namespace zenqaro {

// The warnings that hold for the chart, in the order they are written.
std::vector<std::string_view> considerations(const ChartState& chart);

void write_considerations(Report& report);

}  // namespace zenqaro
