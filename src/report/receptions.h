// The lists under the dignity table: peregrine planets, planets in detriment and in fall, and
// the mutual receptions by sign and by exaltation, each changing the planets' strength points.
#pragma once

#include "report/report.h"

namespace zenqaro {

bool in_detriment(int planet, double longitude);
bool in_fall(int planet, double longitude);

void write_debilities_and_receptions(Report& report);

}  // namespace zenqaro
