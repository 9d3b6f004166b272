#include "report/section_1.h"

#include "report/chart_header.h"
#include "report/considerations.h"
#include "report/dignity_table.h"
#include "report/planetary_hour.h"
#include "report/receptions.h"
#include "report/report_start.h"
#include "report/sections.h"

namespace zenqaro {

void write_section_1_parts(Report& report) {
  start_report(report);
  const LocalMeanTime lmt = write_chart_header(report);
  if (inside_sun_tables(report.chart.latitude_degrees)) write_planetary_day_and_hour(report, lmt);
  assign_point_labels(report.chart);
  write_considerations(report);
  write_dignity_table(report);
  write_debilities_and_receptions(report);
  report.pause();
}

void write_report_section_1(Report& report) {
  write_section_1_parts(report);
  write_report_section_2(report);
}

}  // namespace zenqaro
