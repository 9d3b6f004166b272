// The aspect finder shared by the report's aspect table and the chartwheel: which major aspect
// two points make, from the half-orbs (moieties) of the options, and by how much it is off exact.
#pragma once

#include "control/chart_state.h"

namespace zenqaro {

// Slots of aspect_names.
enum AspectIndex : int {
  NO_ASPECT = 1, CONJUNCTION = 2, SEXTILE_ASPECT = 3, SQUARE_ASPECT = 4, TRINE_ASPECT = 5,
  OPPOSITION = 6
};

struct AspectFound {
  int aspect = NO_ASPECT;  // slot of aspect_names
  double deviation = 0;    // separation minus the exact angle; negative when narrower
  double shown_orb = 0;    // |deviation| rounded to tenths as the table shows it
};

// Half-orb of point p: options 4 (Sun), 6..13 (Mercury..Pluto), 5 (Moon); 0 for the nodes,
// the Part of Fortune, the ascendant and the midheaven.
double half_orb(const ChartState& chart, int p);

// The aspect of points p and q at separation `sep` (0..180). The nodes make only conjunctions.
// With NO_ASPECT the deviation and the orb mean nothing.
AspectFound find_aspect(const ChartState& chart, int p, int q, double sep);

}  // namespace zenqaro
