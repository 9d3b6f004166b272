// The chart's future from the program's own ephemeris, for the perfection section: the
// planets' longitudes a number of days after the chart's moment and the local date then.
#pragma once

#include <array>
#include <limits>

#include "control/chart_state.h"
#include "ephemeris/jupiter_saturn_series.h"
#include "report/perfection.h"

namespace zenqaro {

class EphemerisFuture : public ChartFuture {
 public:
  explicit EphemerisFuture(const ChartState& chart) : chart_(chart) {}
  double longitude(int planet, double days) override;
  CivilDate date_after(double days) override;

  // A heliocentric position in kilometres.
  struct Vector {
    double x = 0, y = 0, z = 0;
  };

 private:
  static constexpr double kNoMoment = std::numeric_limits<double>::quiet_NaN();
  // Each planet is computed alone, from the same terms and in the same steps as the chart's
  // own positions, and keeps the moment it was last asked for: the search asks for every
  // planet at a sample, and for one or two while it refines a moment. What planets share at
  // a moment is kept too: the Earth of the inner planets' table, and the Earth and the great
  // inequality of Jupiter's and Saturn's.
  double inner_planet(int planet, double centuries_2000, double days);
  double outer_planet(int planet, double centuries_1900, double days);

  const ChartState& chart_;
  std::array<double, 11> cached_days_ = [] {
    std::array<double, 11> a{};
    a.fill(kNoMoment);
    return a;
  }();
  std::array<double, 11> cached_{};
  double inner_earth_days_ = kNoMoment;
  Vector inner_earth_{};
  double outer_days_ = kNoMoment;
  Vector outer_earth_{};
  GreatInequality great_{};
};

}  // namespace zenqaro
