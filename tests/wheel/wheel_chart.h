// Charts for the wheel's tests: points at chosen longitudes in chosen houses.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "control/options.h"

namespace zenqaro::testing {

// A chart with the option defaults, every point at its longitude and in its house (1..12) as
// the house placement puts it there.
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
    chart.place_in_house(point, house);
    return *this;
  }
};

}  // namespace zenqaro::testing
