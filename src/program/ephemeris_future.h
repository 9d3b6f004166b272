// The chart's future from the program's own ephemeris, for the perfection section: the
// planets' longitudes a number of days after the chart's moment and the local date then.
#pragma once

#include <limits>

#include "control/chart_state.h"
#include "ephemeris/chart_points.h"
#include "report/perfection.h"

namespace zenqaro {

class EphemerisFuture : public ChartFuture {
 public:
  explicit EphemerisFuture(const ChartState& chart) : chart_(chart) {}
  double longitude(int planet, double days) override;
  CivilDate date_after(double days) override;

 private:
  const ChartState& chart_;
  // The positions of the moment last asked for: the search asks for every planet at a moment.
  double cached_days_ = std::numeric_limits<double>::quiet_NaN();
  PointLongitudes cached_{};
};

}  // namespace zenqaro
