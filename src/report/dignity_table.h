// The essential dignity table: for the seven planets and the Part of Fortune the rulers of
// sign, exaltation, triplicity, term and face, the row's own dignities marked and scored, the
// accidental dignity by house, and the motion, orientation and Part of Fortune cells.
#pragma once

#include "report/report.h"

namespace zenqaro {

// A day chart has the Sun above the horizon: in houses 7 to 12 by the plain cusp rule.
bool is_day_chart(const ChartState& chart);

// What the 6th and 8th houses cost in house_points: a planet there loses 2 points, the Part of
// Fortune 4. It is the one place where the Part's house points differ from a planet's.
inline constexpr int kPlanetInSixthOrEighth = -2;
inline constexpr int kFortuneInSixthOrEighth = -4;

// Points for a point's house (its accidental dignity by house): the angular 1st and 10th 5, the
// 4th, 7th and 11th 4, the 2nd and 5th 3, the 9th 2, the 3rd 1; the 12th costs 5 and the 6th
// and 8th `sixth_or_eighth`. 0 for a point with no house.
int house_points(int house, int sixth_or_eighth = kPlanetInSixthOrEighth);

void write_dignity_table(Report& report);

}  // namespace zenqaro
