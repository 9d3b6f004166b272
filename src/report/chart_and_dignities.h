// Report section 1: the opening steps, the chart header, the planetary day and hour, the
// considerations, the dignity table and the debility and reception lists.
#pragma once

#include "report/report.h"

namespace zenqaro {

// Everything of section 1 up to and including its pause on the console; write_report_section_1
// runs this and then section 2.
void write_section_1_parts(Report& report);

}  // namespace zenqaro
