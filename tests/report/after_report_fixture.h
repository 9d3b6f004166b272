// A small stand-in for the menu's report run: a chart filled by hand, the console (TextScreen
// and keys) and, for printer and file, a ByteChannel of width 132 over a string.
#pragma once

#include <array>
#include <string>

#include "../support/machine_fixture.h"
#include "control/chart_state.h"
#include "report/antiscia.h"
#include "report/conditions_and_aspects.h"
#include "report/critical_degrees.h"
#include "report/horary_report.h"
#include "report/midpoints.h"
#include "report_harness.h"

namespace zenqaro::testing::after_report {

// Longitudes of points 1..15 inside the first quarter, away from every critical window, with no
// two summing to within a degree of 180 or 360: no point in a critical degree and none on
// another's antiscion or contrantiscion, so that a test adds exactly the case it shows.
inline constexpr Slots<double, kPointSlots> kQuietChart{{
    0,    2.0,  5.0,  8.0,  16.0, 20.0, 30.0, 33.0,
    43.0, 46.0, 56.0, 59.0, 69.0, 72.0, 82.0, 86.0}};

// One run of the parts after the report on one route ("S", "P" or "D").
struct AfterReportRun : ReportRig {
  explicit AfterReportRun(const std::string& route, std::string keys = "") : ReportRig(std::move(keys)) {
    chart.options[17] = 12;
    chart.options[18] = 18;
    chart.options[20] = 77;
    chart.point_longitude = kQuietChart;
    set_route(route);
  }

  void set_route(const std::string& route) { route_to(route); }
};

// The first screen row (from 1) that contains a text; 0 when none does.
using zenqaro::testing::row_with;

}  // namespace zenqaro::testing::after_report
