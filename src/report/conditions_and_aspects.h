// The second part of the horary report, entered at the end of the first: the accidental
// conditions and fixed stars, the cusps, positions, nodes and parts, the Moon's aspects and the
// aspect table, and the planets' strengths.
#pragma once

#include "report/report.h"

namespace zenqaro {

void write_conditions_and_aspects(Report& report);

}  // namespace zenqaro
