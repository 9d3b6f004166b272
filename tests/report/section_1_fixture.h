// A stand-in for the menu's run of report section 1: a chart filled by hand (its house texts
// and retrograde marks derived from the cusps and next-day places by the placement rules), the
// console, and for printer and file a ByteChannel of width 132 over a string.
#pragma once

#include <cmath>
#include <string>

#include "control/chart_state.h"
#include "report_harness.h"

namespace zenqaro::testing::section_1 {

// The houses of points 1..13 from the cusps (plain and with option 22's allowance), and the
// retrograde marks of points 2..9 from the next-day places.
inline void derive_houses_and_marks(ChartState& chart) {
  for (int j = 1; j <= 13; ++j) {
    const double lambda = chart.point_longitude[j];
    chart.place_in_house(j, house_of_slot(house_slot(chart, lambda, 0)));
    chart.place_in_house_orb(j, house_of_slot(house_slot(chart, lambda, chart.option(22))));
  }
  chart.retrograde_marks = std::string(15, ' ');
  for (int k = 2; k <= 9; ++k) {
    double a = chart.point_longitude[k];
    double b = chart.next_day_longitude[k];
    if (std::abs(a - b) >= 180) (a < b ? a : b) += 360;
    if (a > b) chart.retrograde_marks[k - 1] = 'R';
  }
}


// One run of the report on a route ("S", "P" or "D").
struct Section1Run : ReportRig {
  explicit Section1Run(const std::string& route, std::string keys = "k") : ReportRig(std::move(keys)) {
    chart.options[17] = 12;
    chart.options[18] = 18;
    chart.options[20] = 77;
    chart.options[22] = 5;
    chart.options[23] = 5;
    set_route(route);
  }

  void set_route(const std::string& route) { route_to(route); }
};

}  // namespace zenqaro::testing::section_1
