#include "report/perfection_search.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

// Steps of the search, in days. A day keeps the Moon's motion against any planet (under
// 17 degrees) within one step of less than the 30 degrees that separate two aspect angles,
// and keeps two turning points of any planet's or pair's motion more than two steps apart.
// Once only Jupiter and Saturn are left in their signs, four days do the same for them.
constexpr double kStep = 1;
constexpr double kSlowStep = 4;
// Refinement: a root to a ten-thousandth of a day (under ten seconds) at the latest, a
// turning point to the same.
constexpr double kRootDays = 1e-5;
constexpr double kTurnDays = 1e-4;
// The time step of the chart moment's rates of motion.
constexpr double kRateDays = 1e-3;

// The exact angles of the five aspects on the whole circle, with their aspect slots.
struct AspectAngle {
  double angle;
  int aspect;
};
constexpr AspectAngle kAngles[] = {{0, 2},   {60, 3},  {90, 4},  {120, 5},
                                   {180, 6}, {240, 5}, {270, 4}, {300, 3}};

double wrap_180(double x) { return std::remainder(x, 360.0); }

// A function of time (an unwrapped longitude, or the difference of two) at the search's
// sample times, and how to evaluate it anywhere near them.
struct Sampled {
  const std::vector<double>& times;
  std::vector<double> values;
  std::function<double(double t, double near_value)> at;
};

struct Knot {
  double t, f;
};

// Golden-section search for the turning point of f in [a, b] where it is unimodal; `sign` is
// +1 for a maximum, -1 for a minimum.
Knot turning_point(const Sampled& s, double a, double b, double near_value, double sign) {
  constexpr double kInvPhi = 0.6180339887498949;
  double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
  double f1 = sign * s.at(x1, near_value), f2 = sign * s.at(x2, near_value);
  while (b - a > kTurnDays) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kInvPhi * (b - a);
      f2 = sign * s.at(x2, near_value);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kInvPhi * (b - a);
      f1 = sign * s.at(x1, near_value);
    }
  }
  const double t = f1 > f2 ? x1 : x2;
  return {t, sign * std::max(f1, f2)};
}

// The direction (+1, -1; 0 when it stands still) in which f moves at the chart's moment.
double direction_at_start(double f0, double f_soon) {
  return f_soon > f0 ? 1 : f_soon < f0 ? -1 : 0;
}

// The direction of each step from sample k-1 to k (k >= 1; slot 0 holds the direction at the
// start): a step that does not move keeps the direction before it.
std::vector<double> step_directions(const Sampled& s, double start_direction) {
  std::vector<double> directions(s.values.size(), 0);
  if (directions.empty()) return directions;
  directions[0] = start_direction;
  double last_direction = start_direction;
  for (size_t k = 1; k < s.values.size(); ++k) {
    const double d = s.values[k] - s.values[k - 1];
    directions[k] = d > 0 ? 1 : d < 0 ? -1 : last_direction;
    if (directions[k] != 0) last_direction = directions[k];
  }
  return directions;
}

// True when the step to sample k turns against the motion before it.
bool turns_at(const std::vector<double>& directions, size_t k) {
  double before = 0;
  for (size_t j = k; j-- > 0 && before == 0;) before = directions[j];
  return before != 0 && directions[k] != before;
}

// The samples with the turning points between them: between two knots the function is
// monotonic. `directions` are the steps' (step_directions), whose slot 0, the direction at the
// first sample, finds a turn within the first step that the step itself may not show. A turn
// found against the step to sample k is refined when `refine(k)` says so (a turn left out
// leaves the samples around it as they are). Fills `turns` with the turning points' times.
template <typename Refine>
std::vector<Knot> monotonic_knots(const Sampled& s, const std::vector<double>& directions, Refine refine,
                                  std::vector<double>* turns) {
  const size_t n = s.values.size();
  std::vector<Knot> knots;
  knots.reserve(n + 4);
  if (n == 0) return knots;
  knots.push_back({s.times[0], s.values[0]});
  for (size_t k = 1; k < n; ++k) {
    if (!turns_at(directions, k) || !refine(k)) {
      knots.push_back({s.times[k], s.values[k]});
      continue;
    }
    const double before = directions[k] > 0 ? -1 : 1;
    if (k == 1) {
      // The first step moves against the motion at the chart's moment: the turn lies within it.
      const Knot turn = turning_point(s, s.times[0], s.times[1], s.values[0], before);
      if (turn.t > knots.back().t) {
        if (turns != nullptr) turns->push_back(turn.t);
        knots.push_back(turn);
      }
    } else {
      // The turn lies between samples k-2 and k; the knot of sample k-1 gives way to it.
      const Knot turn = turning_point(s, s.times[k - 2], s.times[k], s.values[k - 1], before);
      knots.pop_back();
      if (turn.t > knots.back().t) {
        if (turns != nullptr) turns->push_back(turn.t);
        knots.push_back(turn);
      }
      if (s.times[k - 1] > knots.back().t) knots.push_back({s.times[k - 1], s.values[k - 1]});
    }
    knots.push_back({s.times[k], s.values[k]});
  }
  return knots;
}

// The moment in [a, b] where the monotonic f reaches y (Illinois variant of regula falsi).
double root(const Sampled& s, Knot a, Knot b, double y) {
  double ga = a.f - y, gb = b.f - y;
  if (ga == 0) return a.t;
  if (gb == 0) return b.t;
  int side = 0;
  for (int round = 0; round < 100 && b.t - a.t > kRootDays; ++round) {
    const double t = (a.t * gb - b.t * ga) / (gb - ga);
    const double g = s.at(t, a.f) - y;
    if (g == 0) return t;
    if ((g > 0) == (gb > 0)) {
      b = {t, g + y};
      gb = g;
      if (side == -1) ga /= 2;
      side = -1;
    } else {
      a = {t, g + y};
      ga = g;
      if (side == 1) gb /= 2;
      side = 1;
    }
  }
  return std::fabs(ga) < std::fabs(gb) ? a.t : b.t;
}

// Whether the turn between samples k-2 and k may bring the function to an aspect's angle:
// whether one lies near the three samples' values. The turn goes beyond them by no more than
// the parabola through them says, several times over, and a degree besides (far more than any
// planet's change of speed over two steps).
bool may_reach_an_aspect(const Sampled& s, size_t k) {
  const double t0 = s.times[k - 2], t1 = s.times[k - 1], t2 = s.times[k];
  const double f0 = s.values[k - 2], f1 = s.values[k - 1], f2 = s.values[k];
  // The parabola's second derivative and its reach beyond the middle sample over the bracket.
  const double slope01 = (f1 - f0) / (t1 - t0), slope12 = (f2 - f1) / (t2 - t1);
  const double curvature = 2 * (slope12 - slope01) / (t2 - t0);
  const double reach = std::fabs(curvature) * (t2 - t0) * (t2 - t0) / 8;
  const double margin = 1 + 4 * reach;
  const double lo = std::min({f0, f1, f2}) - margin, hi = std::max({f0, f1, f2}) + margin;
  for (const AspectAngle& angle : kAngles)
    if (angle.angle + 360 * std::ceil((lo - angle.angle) / 360) <= hi) return true;
  return false;
}

// Calls found(t, angle slot) for every moment in the pieces where f reaches an aspect's angle
// (mod 360), in time order, for moments after the first knot.
template <typename Found>
void aspect_roots(const Sampled& s, const std::vector<Knot>& knots, double until, Found found) {
  for (size_t k = 1; k < knots.size() && knots[k - 1].t < until; ++k) {
    const Knot a = knots[k - 1], b = knots[k];
    if (a.f == b.f) continue;
    const double lo = std::min(a.f, b.f), hi = std::max(a.f, b.f);
    struct Hit {
      double t;
      int aspect;
    };
    std::vector<Hit> hits;
    for (const AspectAngle& angle : kAngles) {
      for (double y = angle.angle + 360 * std::floor((lo - angle.angle) / 360); y <= hi; y += 360) {
        // Half-open in the direction of travel: a moment at the piece's start belongs to the
        // piece before it.
        const bool inside = b.f > a.f ? (y > a.f && y <= b.f) : (y < a.f && y >= b.f);
        if (inside) hits.push_back({root(s, a, b, y), angle.aspect});
      }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
    for (const Hit& h : hits)
      if (h.t > 0 && h.t <= until) found(h.t, h.aspect);
  }
}

}  // namespace

int seven_index(int planet) {
  if (planet >= 1 && planet <= 6) return planet - 1;
  return planet == 10 ? 6 : -1;
}

size_t PerfectionSearch::pair_index(int a, int b) {
  int i = seven_index(a), j = seven_index(b);
  if (i > j) std::swap(i, j);
  // Pairs (0,1) (0,2) .. (0,6) (1,2) .. (5,6).
  return static_cast<size_t>(i * 6 - i * (i - 1) / 2 + (j - i - 1));
}

double PerfectionSearch::window(int a, int b) const {
  return std::min(of(a).sign_exit, of(b).sign_exit);
}

const ExactAspect* PerfectionSearch::first_aspect(int a, int b) const {
  const int first = std::min(a, b), second = std::max(a, b);
  for (const ExactAspect& e : aspects)
    if (e.first == first && e.second == second) return &e;
  return nullptr;
}

bool PerfectionSearch::applying_to(int a, int b, double angle) const {
  const double deviation = separation(a, b) - angle;
  return deviation * separation_rate(a, b) < 0;
}

bool PerfectionSearch::separating_from(int a, int b, double angle) const {
  const double deviation = separation(a, b) - angle;
  return deviation * separation_rate(a, b) > 0;
}

PerfectionSearch search_perfections(PlanetMotion& motion, double limit_days) {
  PerfectionSearch result;
  constexpr size_t kCount = kSevenPlanets.size();
  // The sample times, common to every planet, and each planet's unwrapped longitudes there.
  // A planet is sampled up to the first sample outside the sign it starts in and one sample
  // beyond it: a turn in the step that takes it out (its own station, or one of a pair's
  // separation) shows only against the step after it. The other planets are sampled as long as
  // two are: the last one's stations count until the others have left.
  std::vector<double> times{0};
  std::array<std::vector<double>, kCount> longitudes;
  std::array<bool, kCount> followed{};
  std::array<bool, kCount> left_sign{};
  std::array<double, kCount> sign_low{};
  for (size_t i = 0; i < kCount; ++i) {
    const double l0 = motion.longitude(kSevenPlanets[i], 0);
    const double l = mod_360(l0);
    result.planets[i].longitude = l;
    longitudes[i].push_back(l);
    sign_low[i] = 30 * std::floor(l / 30);
    followed[i] = true;
  }
  auto outside = [&](size_t i, double l) { return l < sign_low[i] || l >= sign_low[i] + 30; };
  for (;;) {
    const size_t left = static_cast<size_t>(std::count(followed.begin(), followed.end(), true));
    if (left <= 1 || times.back() >= limit_days) break;
    // Jupiter and Saturn (indices 4 and 5) alone in their signs: the slow step.
    bool slow_only = true;
    for (size_t i = 0; i < kCount; ++i)
      if (followed[i] && !left_sign[i] && i != 4 && i != 5) slow_only = false;
    const double t = std::min(limit_days, times.back() + (slow_only ? kSlowStep : kStep));
    times.push_back(t);
    for (size_t i = 0; i < kCount; ++i) {
      if (!followed[i]) continue;
      const double previous = longitudes[i].back();
      const double l = previous + wrap_180(motion.longitude(kSevenPlanets[i], t) - previous);
      longitudes[i].push_back(l);
      if (left_sign[i]) followed[i] = false;  // the sample beyond the sign
      else if (outside(i, l)) left_sign[i] = true;
    }
  }

  auto unwrapped = [&motion](int planet, double t, double near_value) {
    return near_value + wrap_180(motion.longitude(planet, t) - near_value);
  };

  // Each planet: its turning points are its stations; its sign exit is the first moment its
  // longitude reaches either end of its sign.
  std::array<std::vector<Knot>, kCount> planet_knots;
  for (size_t i = 0; i < kCount; ++i) {
    const int planet = kSevenPlanets[i];
    Sampled s{times, longitudes[i],
              [&, planet](double t, double near_value) { return unwrapped(planet, t, near_value); }};
    std::vector<double> turns;
    const double start = direction_at_start(longitudes[i][0], unwrapped(planet, kRateDays, longitudes[i][0]));
    planet_knots[i] = monotonic_knots(s, step_directions(s, start), [](size_t) { return true; }, &turns);
    PlanetFuture& future = result.planets[i];
    const std::vector<Knot>& knots = planet_knots[i];
    for (size_t k = 1; k < knots.size() && future.sign_exit == kNever; ++k) {
      const Knot a = knots[k - 1], b = knots[k];
      if (b.f < sign_low[i]) future.sign_exit = root(s, a, b, sign_low[i]);
      else if (b.f >= sign_low[i] + 30) future.sign_exit = root(s, a, b, sign_low[i] + 30);
    }
    for (double t : turns)
      if (t < future.sign_exit) future.stations.push_back(t);
  }

  // Each pair: the moments its difference of longitude reaches an aspect's angle, up to the
  // first sign exit of the two.
  for (size_t i = 0; i < kCount; ++i) {
    for (size_t j = i + 1; j < kCount; ++j) {
      const int a = kSevenPlanets[i], b = kSevenPlanets[j];
      const size_t n = std::min(longitudes[i].size(), longitudes[j].size());
      Sampled s{times, {}, [&, a, b](double t, double near_value) {
                  const double la = motion.longitude(a, t), lb = motion.longitude(b, t);
                  return near_value + wrap_180(la - lb - near_value);
                }};
      s.values.resize(n);
      for (size_t k = 0; k < n; ++k) s.values[k] = longitudes[i][k] - longitudes[j][k];
      const double until = result.window(a, b);
      const double start = direction_at_start(s.values[0], s.at(kRateDays, s.values[0]));
      const std::vector<double> directions = step_directions(s, start);
      // A turn of the pair's separation matters only to the aspects reached around it.
      const auto refine = [&](size_t k) {
        if (k == 1) return true;
        if (s.times[k - 2] >= until) return false;
        const bool alone = !turns_at(directions, k - 1) && (k + 1 >= n || !turns_at(directions, k + 1));
        return !alone || may_reach_an_aspect(s, k);
      };
      const std::vector<Knot> knots = monotonic_knots(s, directions, refine, nullptr);
      aspect_roots(s, knots, until, [&](double t, int aspect) {
        result.aspects.push_back({t, a, b, aspect});
      });

      const size_t p = PerfectionSearch::pair_index(a, b);
      const double d0 = wrap_180(result.planets[i].longitude - result.planets[j].longitude);
      const double d1 = wrap_180(motion.longitude(a, kRateDays) - motion.longitude(b, kRateDays));
      result.separation_[p] = std::fabs(d0);
      result.separation_rate_[p] = (std::fabs(d1) - std::fabs(d0)) / kRateDays;
    }
  }
  std::stable_sort(result.aspects.begin(), result.aspects.end(),
                   [](const ExactAspect& x, const ExactAspect& y) { return x.days < y.days; });
  return result;
}

}  // namespace zenqaro
