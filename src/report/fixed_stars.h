// The fixed-star group of the report's conditions and aspects: which points stand on one of ten fixed stars,
// with the penalty of Algol and the bonuses of Regulus and Spica.
#pragma once

#include "report/report.h"

namespace zenqaro {

// Points 1..14 without the nodes, each against the stars in order; every bound carries the
// report's precession_correction. Adds to the strength tally; ends the line when anything was written.
void write_fixed_stars(Report& report);

}  // namespace zenqaro
