// Midpoints of every pair of points and the points standing conjunct or opposite a midpoint.
#pragma once

#include <optional>
#include <string>

#include "control/chart_state.h"
#include "report/report.h"

namespace zenqaro {

// Points that take part in the midpoints, in a pair or as the aspecting point: 1..11, the
// ascendant and the midheaven (not the south node, not the Part of Fortune).
bool takes_part_in_midpoints(int point);

// The midpoint on the shorter arc between two longitudes, 0 <= result < 360. Two points exactly
// opposite keep their arithmetic midpoint.
double nearer_midpoint(double a, double b);

// The three-character code of a point in a pair: the first letters of its name, "NN " for the
// north node, and "MC " for the midheaven as the second point of a pair.
std::string midpoint_code(const ChartState& chart, int point, bool second);

struct MidpointAspect {
  int aspect_slot;  // slot of aspect_names: 2 conjunction, 6 opposition
  double orb;       // rounded to tenths
};

// A conjunction (within 1 degree) or opposition (within 1 degree of 180) of a longitude to a
// midpoint; nothing for any other separation.
std::optional<MidpointAspect> aspect_to_midpoint(double longitude, double midpoint);

// The midpoints and the aspects to them; write_midpoints then closes the channel, while
// write_midpoints_open leaves it open for the perfection section.
void write_midpoints(Report& report);
void write_midpoints_open(Report& report);

}  // namespace zenqaro
