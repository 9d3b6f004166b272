// The Part of Fortune's score at the end of its row in the dignity table: its fortitudes and
// debilities by sign, house, fixed stars, the Sun, the nodes and the four planets Mars, Saturn,
// Venus and Jupiter.
#pragma once

#include "report/report.h"

namespace zenqaro {

// The points of the Part of Fortune by sign, house, stars, Sun, nodes and planets (the term
// points come from the dignity table).
double fortune_points(const ChartState& chart, double precession_correction);

// Adds the points to the term points `score` already holds, then writes the total at column 73
// (83 on paper) and ends the line.
void write_fortune_score(Report& report, double score);

}  // namespace zenqaro
