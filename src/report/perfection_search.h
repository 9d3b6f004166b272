// Following the seven planets forward in time from the chart's moment: every exact aspect
// between two of them, every station and every sign exit, refined to well under a minute. The
// search sees the planets only through PlanetMotion, so that it works on the ephemeris and on
// constructed motions alike.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace zenqaro {

// The planets' positions as a function of time.
class PlanetMotion {
 public:
  virtual ~PlanetMotion() = default;
  // Geocentric longitude (degrees, any turn) of planet p (a point number: SUN..SATURN or
  // MOON) `days` after the chart's moment (the search also asks for a few days before it).
  virtual double longitude(int planet, double days) = 0;
};

// The seven planets, in the order of their point numbers.
inline constexpr std::array<int, 7> kSevenPlanets{1, 2, 3, 4, 5, 6, 10};
// Index 0..6 of a planet in kSevenPlanets; -1 for any other point.
int seven_index(int planet);

// No sign exit found within the search's time limit.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

// An exact aspect (a slot of the aspect names: 2 conjunction .. 6 opposition) of two planets
// at a moment in days from the chart's moment.
struct ExactAspect {
  double days;
  int first, second;  // point numbers, first < second
  int aspect;
};

struct PlanetFuture {
  double longitude = 0;      // at the chart's moment, 0..360
  double sign_exit = kNever; // days until it leaves the sign it is in at the chart's moment
  std::vector<double> stations;  // the stations before its sign exit, in time order
};

struct PerfectionSearch {
  std::array<PlanetFuture, 7> planets;  // by seven_index
  // Every exact aspect of two planets before either leaves its sign, in time order.
  std::vector<ExactAspect> aspects;

  const PlanetFuture& of(int planet) const { return planets[static_cast<size_t>(seven_index(planet))]; }
  // Days until the first of the two leaves its sign: the pair's search window.
  double window(int a, int b) const;
  // The pair's first exact aspect (in their window); nullptr when there is none.
  const ExactAspect* first_aspect(int a, int b) const;
  // The folded separation (0..180) of the two at the chart's moment and its rate of change
  // in degrees per day.
  double separation(int a, int b) const { return separation_[pair_index(a, b)]; }
  double separation_rate(int a, int b) const { return separation_rate_[pair_index(a, b)]; }
  // True when the two are applying to the aspect of angle `angle` at the chart's moment (their
  // separation moving towards it), or separating from it.
  bool applying_to(int a, int b, double angle) const;
  bool separating_from(int a, int b, double angle) const;

  // Slot 0..20 of a pair of two different planets; the search fills the slots below.
  static size_t pair_index(int a, int b);
  std::array<double, 21> separation_{};
  std::array<double, 21> separation_rate_{};
};

// Days the search follows the planets at most (beyond any planet's stay in a sign but
// Saturn's longest).
inline constexpr double kSearchLimitDays = 1200;

PerfectionSearch search_perfections(PlanetMotion& motion, double limit_days = kSearchLimitDays);

}  // namespace zenqaro
