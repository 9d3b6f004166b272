// The essential dignity table: for the seven planets and the Part of Fortune the rulers of
// sign, exaltation, triplicity, term and face, the row's own dignities marked and scored, the
// accidental dignity by house, and the motion, orientation and Part of Fortune cells.
#pragma once

#include "report/report.h"

namespace zenqaro {

// The short names of the points that the report writes ("SUN" .. "MOON", "NN", "PART F.",
// "ASCENDANT"); slots 12 and 15 keep what they hold.
void assign_point_labels(ChartState& chart);

// A day chart has the Sun above the horizon: in houses 7 to 12 by the plain cusp rule.
bool is_day_chart(const ChartState& chart);

// Points for a planet's house: angular, succedent and cadent houses, with the 12th, 6th and
// 8th as debilities; 0 for a point with no house.
int house_points(int house);

void write_dignity_table(Report& report);

}  // namespace zenqaro
