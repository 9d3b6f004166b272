// The lists under the dignity table: peregrine planets, planets in detriment and in fall, and
// the mutual receptions by sign and by exaltation, each changing the planets' strength points.
#pragma once

#include "report/report.h"

namespace zenqaro {

bool in_detriment(int planet, double longitude);
bool in_fall(int planet, double longitude);

// True when planets a and b (at longitudes la and lb) are in mutual reception by sign, or by
// exaltation, by the rule of the reception lines.
bool in_mutual_reception(int a, double la, int b, double lb);

void write_debilities_and_receptions(Report& report);

}  // namespace zenqaro
