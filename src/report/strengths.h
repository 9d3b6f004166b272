// The end of the report's conditions and aspects: the planets' accumulated strength points and, on the printer and
// in a file, the condensed grid of the points by their degree within the sign.
#pragma once

#include <string>
#include <vector>

#include "report/moon_aspects.h"
#include "report/report.h"

namespace zenqaro {

// The grid's rows, 120 characters each, five to a band (name, degree, sign, minute, retrograde
// mark). A degree cell takes its points in degree order, one band each; the grid has as many
// bands as its fullest cell needs, so no point is ever dropped.
std::vector<std::string> strengths_grid_rows(const ChartState& chart, const DegreeOrder& order);

// "Planets' Strengths:" and the scores of the Sun..Saturn and the Moon in print zones; on paper
// the grid follows, ended by the page-eject byte of option 17.
void write_strengths(Report& report, const DegreeOrder& order);

}  // namespace zenqaro
