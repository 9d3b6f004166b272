// Swiss Ephemeris as the reference of the ephemeris tests: its built-in Moshier ephemeris,
// which needs no data files, asked for the same instant in dynamical time (the series' time
// scale), and the scatter of the differences from it over a grid of dates.
#pragma once

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

namespace zenqaro::testing {

inline constexpr double kJulianYear = 365.25;
inline constexpr double kJd1900 = 2415020.0;

inline double year_of(double jd) { return 1900 + (jd - kJd1900) / kJulianYear; }

// The geometric position of the equinox of date without light time or aberration, and the
// same with the nutation in longitude (which the Moon's series includes).
inline constexpr int kGeometricOfDate = SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NONUT;
inline constexpr int kWithNutation = SEFLG_TRUEPOS | SEFLG_NOABERR;

// The reference position (longitude, latitude, distance) at a Julian date in dynamical time.
struct ReferencePosition {
  double longitude, latitude, distance;
};
inline ReferencePosition reference_at(double jd, int body, int flags) {
  double x[6] = {};
  char error[AS_MAXCH] = {};
  EXPECT_GE(swe_calc(jd, body, flags | SEFLG_MOSEPH, x, error), 0) << error;
  return ReferencePosition{x[0], x[1], x[2]};
}

// The largest and the root-mean-square difference over a grid, with the year of the largest.
class Scatter {
 public:
  void add(double difference, double year) {
    if (difference > max_) {
      max_ = difference;
      worst_year_ = year;
    }
    sum_of_squares_ += difference * difference;
    ++count_;
  }
  double max() const { return max_; }
  double rms() const { return count_ == 0 ? 0 : std::sqrt(sum_of_squares_ / count_); }
  std::string text() const {
    return "max " + std::to_string(max_) + " in " + std::to_string(worst_year_) + ", rms " +
           std::to_string(rms());
  }

 private:
  double max_ = 0, sum_of_squares_ = 0, worst_year_ = 0;
  int count_ = 0;
};

}  // namespace zenqaro::testing
