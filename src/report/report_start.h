// The steps that open the report, whatever the route: the text screen, the precession since
// 1990, the disk notice or the printer's cursor, the question, and the strength tally cleared.
#pragma once

#include "report/report.h"

namespace zenqaro {

void start_report(Report& report);

}  // namespace zenqaro
