// The positional block of the report's conditions and aspects: the house cusps, the points' positions and houses,
// the mean and true north node, and six Arabic parts.
#pragma once

#include <array>

#include "report/report.h"

namespace zenqaro {

// A sum of longitudes brought into 0..360 in two steps (above 360 subtract 360; below 0
// add 360, and again if still below 0), and a value that lands on 360 itself taken as 0 Aries.
double arabic_part_in_range(double sum);

// The six Arabic parts in their order: illness, death (traditional), marriage, fatality, the
// point of death, the Part of Fortune by the night formula.
std::array<double, 6> arabic_parts(const ChartState& chart);

// Cusp listing, positions, nodes (with the console pause before them) and the Arabic parts.
// The second line of parts is left open.
void write_cusps_and_parts(Report& report);

}  // namespace zenqaro
