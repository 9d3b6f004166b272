// The section "PERFECTION" after the report (option 30 = 1): for each house 2..12, whether
// the querent's significators perfect with the house's ruler, and what prevents or brings it
// about.
#pragma once

#include <string>

#include "report/perfection_judgement.h"
#include "report/perfection_search.h"
#include "report/report.h"

namespace zenqaro {

struct CivilDate {
  int day = 0, month = 0, year = 0;
};

// The chart's future as the section needs it: the planets' motion from the chart's moment and
// the local civil date of a moment after it.
class ChartFuture : public PlanetMotion {
 public:
  virtual CivilDate date_after(double days) = 0;
};

// True when option 30 asks for the section.
bool perfection_wanted(const ChartState& chart);

// One result as the section words it; `date` (empty on the screen) follows the day count.
std::string judgement_text(const ChartState& chart, const Judgement& j, const std::string& date);

// "05 SEP 1990".
std::string date_text(const CivilDate& date);

// Writes the section: on the console on a cleared screen, followed by the pause; on paper
// with the events' dates, followed by the page eject of option 17.
void write_perfection(Report& report, ChartFuture& future);

}  // namespace zenqaro
