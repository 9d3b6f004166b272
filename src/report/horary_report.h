// The horary report proper, whatever its route: the chart and its dignities, then the
// conditions, the aspects and the strengths. The critical degrees, antiscia, midpoints and the
// perfection table are written after it by the route that wants them.
#pragma once

#include "report/report.h"

namespace zenqaro {

void write_horary_report(Report& report);

}  // namespace zenqaro
