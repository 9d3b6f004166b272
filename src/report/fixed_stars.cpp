#include "report/fixed_stars.h"

#include <array>
#include <string>

#include "control/basic_math.h"
#include "report/accidental_conditions.h"

namespace zenqaro {

namespace {

struct Band {
  double low, high;  // both ends included
  bool holds(double lambda) const { return low <= lambda && lambda <= high; }
};

// A window that excludes its ends.
struct Window {
  double low, high;
  bool holds(double lambda) const { return low < lambda && lambda < high; }
};

struct Star {
  const char* entry;
  Band band;
  Band second_band;    // Scheat only: the star sits just before 0 degrees Aries
  Window bonus_window; // Regulus and Spica only
  double bonus;
};

constexpr Band kNoBand{1, 0};
constexpr Window kNoWindow{0, 0};

// The stars for 1990, moved on by the precession P. The positions are held in single precision
// except the four given to more than seven digits.
std::array<Star, 10> stars_for(double p, double algol_orb) {
  const double algol = sp(56.03);
  return {{
      {" - ALGOL   ", {(algol - algol_orb) + p, (p + algol) + algol_orb}, kNoBand, kNoWindow, 0},
      {" - ALCYONE   ", {p + sp(58.85), p + sp(60.85)}, kNoBand, kNoWindow, 0},
      {" - ALDEBARAN   ", {p + sp(68.65), p + sp(70.65)}, kNoBand, kNoWindow, 0},
      {" - REGULUS   ", {p + sp(148.7), p + sp(150.7)}, kNoBand,
       {p + sp(149.6833), p + 149.7167}, 6},
      {" - SPICA   ", {p + sp(202.7), p + sp(204.7)}, kNoBand,
       {p + sp(203.6833), p + 203.7167}, 5},
      {" - UNUK   ", {p + sp(230.9167), p + sp(232.9167)}, kNoBand, kNoWindow, 0},
      {" - ANTARES   ", {p + sp(248.633), p + sp(250.633)}, kNoBand, kNoWindow, 0},
      {" - FOMALHAUT   ", {p + 332.7166667, p + 334.7166667}, kNoBand, kNoWindow, 0},
      {" - MARKAB   ", {p + sp(352.35), p + sp(354.35)}, kNoBand, kNoWindow, 0},
      {" - SCHEAT   ", {p - sp(2.233), p + sp(0.233)}, {p + sp(358.233), p + sp(360.233)},
       kNoWindow, 0},
  }};
}

constexpr int kAlgol = 0;

}  // namespace

void write_fixed_stars(Report& report) {
  const ChartState& chart = report.chart;
  const auto stars = stars_for(report.precession_correction, chart.option(23));
  ConditionGroup group(report, "Fixed Stars - ");
  for (int p = SUN; p <= ASCENDANT_POINT; ++p) {
    if (p == NORTH_NODE || p == SOUTH_NODE) continue;
    const double lambda = chart.point_longitude[p];
    for (size_t s = 0; s < stars.size(); ++s) {
      const Star& star = stars[s];
      if (star.band.holds(lambda) || star.second_band.holds(lambda))
        group.entry(chart.point_label[p] + star.entry);
      if (s == kAlgol && star.band.holds(lambda)) report.score(p, -5);
      if (star.bonus_window.holds(lambda)) report.score(p, star.bonus);
    }
  }
}

}  // namespace zenqaro
