/*
 * Runs the first part of the report in a fixed order and hands the header's local mean time on to
 * the planetary hour.
 */
#include "report/chart_and_dignities.h"

#include "report/chart_header.h"
#include "report/considerations.h"
#include "report/dignity_table.h"
#include "report/planetary_hour.h"
#include "report/receptions.h"
#include "report/report_start.h"

namespace zenqaro {

void write_chart_and_dignities(Report& report) {
  start_report(report);
  const LocalMeanTime lmt = write_chart_header(report);
  // Within these latitudes the header leaves its second line open, and this call continues it.
  if (inside_sun_tables(report.chart.latitude_degrees)) write_planetary_day_and_hour(report, lmt);
  write_considerations(report);
  write_dignity_table(report);
  write_debilities_and_receptions(report);
  report.pause();
}

}  // namespace zenqaro
