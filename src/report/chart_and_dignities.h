// The first part of the horary report: the opening steps, the chart header, the planetary day
// and hour, the considerations, the dignity table and the debility and reception lists.
#pragma once

#include "report/report.h"

namespace zenqaro {

// Everything up to and including the pause on the console that ends the part.
void write_chart_and_dignities(Report& report);

}  // namespace zenqaro
