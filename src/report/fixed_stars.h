// The fixed-star group of report section 2: which points stand on one of ten fixed stars,
// with the penalty of Algol and the bonuses of Regulus and Spica.
#pragma once

#include "report/report.h"

namespace zenqaro {

// Points 1..14 without the nodes, each against the stars in order; every bound carries the
// report's precession_correction. Changes point_score; ends the line when anything was written.
void write_fixed_stars(Report& report);

}  // namespace zenqaro
