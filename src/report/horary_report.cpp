/*
 * Fixes the order in which the horary sections run, all on one shared Report, so the order of the
 * calls is the order of the text.
 */
#include "report/horary_report.h"

#include "report/accidental_conditions.h"
#include "report/aspect_table.h"
#include "report/chart_and_dignities.h"
#include "report/conditions_and_aspects.h"
#include "report/dignity_table.h"
#include "report/fixed_stars.h"
#include "report/receptions.h"
#include "report/report_start.h"

namespace zenqaro {

void write_horary_report(Report& report) {
  write_chart_and_dignities(report);
  write_conditions_and_aspects(report);
}

// Each section adds to one tally, so leaving one out changes the scores as well as the text.
void score_horary_report(Report& report) {
  start_report(report);
  write_dignity_table(report);
  write_debilities_and_receptions(report);
  write_accidental_conditions(report);
  write_fixed_stars(report);
  write_aspect_table(report);
}

}  // namespace zenqaro
