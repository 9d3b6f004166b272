// The critical degrees: the multiples of 90/7 degrees within each quarter of the zodiac, each
// with half a degree on either side.
#pragma once

#include "report/report.h"

namespace zenqaro {

// The longitude reduced below 90 by repeated subtraction of 90.
double quarter_position(double longitude);

// True when the longitude stands in one of the seven critical windows of its quarter.
bool in_critical_degree(double longitude);

// "In Critical Degrees:" and the Sun..Moon that stand in one; on paper after the printer's
// set-up bytes.
void write_critical_degrees(Report& report);

}  // namespace zenqaro
