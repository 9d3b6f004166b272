// The Moon's aspects by sign: the points it has already passed in its sign ("From") and those
// still ahead of it ("To"), with "VOID OF COURSE" when none is ahead; then the page eject.
#pragma once

#include <array>

#include "report/report.h"

namespace zenqaro {

// Points 1..14 by their degree within the sign, earliest first.
struct DegreeEntry {
  double degree;  // longitude within the sign, the fraction kept
  int point;
};
using DegreeOrder = std::array<DegreeEntry, 14>;

// Builds the list and sorts it by exchange: for each i, every later entry whose degree is
// less than or equal to entry i's is swapped with it, so ties do not keep point order.
DegreeOrder sorted_degree_order(const ChartState& chart);

// The aspect of point p to the Moon by sign alone (slot of aspect_names; 1 when none).
int sign_aspect_to_moon(const ChartState& chart, int p);

// Ends the open line of Arabic parts, writes the From and To lists and the verdict, pauses on
// the console, then ends the line and writes the page-eject byte of option 17.
void write_moon_aspects(Report& report, const DegreeOrder& order);

}  // namespace zenqaro
