#include "report/horary_report.h"

#include "report/chart_and_dignities.h"
#include "report/conditions_and_aspects.h"

namespace zenqaro {

void write_horary_report(Report& report) {
  write_chart_and_dignities(report);
  write_conditions_and_aspects(report);
}

}  // namespace zenqaro
