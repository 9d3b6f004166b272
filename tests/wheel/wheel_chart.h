// Charts for the wheel's tests: points at chosen longitudes in chosen houses.
#pragma once

#include <cstdio>
#include <string>

#include "control/chart_state.h"
#include "control/options.h"

namespace zenqaro::testing {

// A chart with the option defaults, every point at its longitude and in its house (1..12) as
// the house placement writes it ("10TH HOUSE", " 1ST HOUSE", ...).
struct WheelChart {
  ChartState chart;
  WheelChart() {
    reset(chart);
    set_option_defaults(chart);
    chart.house_text = std::string(150, ' ');
    chart.retrograde_marks = std::string(15, ' ');
  }
  WheelChart& at(int point, double longitude, int house) {
    chart.point_longitude[point] = longitude;
    char slot[11];
    std::snprintf(slot, sizeof slot, "%2d   HOUSE", house);
    chart.house_text.replace(static_cast<size_t>(10 * (point - 1)), 10, slot);
    return *this;
  }
};

}  // namespace zenqaro::testing
