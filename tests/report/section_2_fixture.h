// A stand-in for the report run of section 2: a chart filled by hand as the ephemeris and
// section 1 would leave it, the console (TextScreen and keys) and, for printer and file, a
// ByteChannel of width 132 over a string.
#pragma once

#include <array>
#include <string>

#include "control/chart_state.h"
#include "control/options.h"
#include "report_harness.h"

namespace zenqaro::testing::section_2 {

// Longitudes of points 0..15 that qualify for no condition and no fixed star: every planet more
// than 17 degrees from the Sun, none in the via combusta, none on the north node's degree
// (28), Mars and Saturn in different signs.
inline constexpr Slots<double, kPointSlots> kQuietLongitudes{{
    0,     10.5,  45.5,  75.5,  105.5, 135.5, 165.5, 260.5,
    280.5, 310.5, 340.5, 28.5,  208.5, 5.2,   100.7, 10.7}};

// One run on a route ("S", "P" or "D") with the default options.
struct Section2Run : ReportRig {
  explicit Section2Run(const std::string& route, std::string keys = std::string(20, 'k'))
      : ReportRig(std::move(keys)) {
    set_option_defaults(chart);
    chart.house_system = HouseSystem::kPlacidus;
    chart.point_longitude = kQuietLongitudes;
    set_route(route);
  }

  void set_route(const std::string& route) { route_to(route); }

  Report report() {
    Report r = ReportRig::report();
    r.precession_correction = precession_correction;
    return r;
  }

  double precession_correction = 0;
};

}  // namespace zenqaro::testing::section_2
