// The horary report proper, whatever its route: the chart and its dignities, then the
// conditions, the aspects and the strengths. The critical degrees, antiscia, midpoints and the
// perfection table are written after it by the route that wants them.
#pragma once

#include "report/report.h"

namespace zenqaro {

void write_horary_report(Report& report);

// Only the sections of the horary report that score, in the report's order: the opening steps,
// the dignity table (with the motion cells and the Part of Fortune), the debility and reception
// lists, the accidental conditions, the fixed stars and the aspect table. The report's tally is
// then the whole report's; their text goes to the report's channel all the same.
void score_horary_report(Report& report);

}  // namespace zenqaro
