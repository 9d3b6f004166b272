/*
 * Runs the second part of the report in order; the degree order is computed once and shared, and
 * the strengths follow the fixed stars and aspect table, which add to the scores.
 */
#include "report/conditions_and_aspects.h"

#include "report/accidental_conditions.h"
#include "report/aspect_table.h"
#include "report/cusps_and_parts.h"
#include "report/fixed_stars.h"
#include "report/moon_aspects.h"
#include "report/strengths.h"

namespace zenqaro {

void write_conditions_and_aspects(Report& report) {
  write_accidental_conditions(report);
  write_fixed_stars(report);
  write_cusps_and_parts(report);
  const DegreeOrder order = sorted_degree_order(report.chart);
  write_moon_aspects(report, order);
  write_aspect_table(report);
  write_strengths(report, order);
}

}  // namespace zenqaro
