// The report's entry points. Section 1 runs section 2 at its end; the menu runs the critical
// degrees, antiscia and midpoints afterwards.
#pragma once

#include "report/report.h"

namespace zenqaro {

// Section 1: start-of-report steps, header, planetary day and hour, considerations, dignity
// table, debilities and receptions; on the console it ends with the pause; then section 2.
void write_report_section_1(Report& report);
// Section 2: conditions, fixed stars, cusps and parts, the Moon's aspects, aspect table,
// strengths list and grid.
void write_report_section_2(Report& report);

void write_critical_degrees(Report& report);
void write_antiscia(Report& report);
// The midpoints and the aspects to them; write_midpoints then closes the channel, while
// write_midpoints_open leaves it open for the perfection section.
void write_midpoints(Report& report);
void write_midpoints_open(Report& report);

}  // namespace zenqaro
