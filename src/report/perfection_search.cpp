#include "report/perfection_search.h"

#include <algorithm>
#include <cmath>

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

// All planets but Mercury and the Moon change their speed slowly enough that, while the search
// steps a day at a time, their longitudes between nodes a few days apart follow the cubic
// through the four nearest nodes to a tenth of the error allowed below, or better. Those
// samples are interpolated, and computed only where a decision or a refinement needs their
// exact value: a decision whose margin is under the allowed error, the ends of a piece that is
// refined. A planet whose nodes stray from the cubic through the four nodes before them by more
// than four times the allowed error (forty times the interpolation's own error, which is then a
// tenth of the allowed one) is computed at every sample from there on.
struct Interpolation {
  double node_days;  // 0: every sample computed
  double error;      // degrees allowed an interpolated longitude
};
constexpr std::array<Interpolation, 7> kInterpolations{{
    {4, 1e-3},  // the Sun
    {0, 0},     // Mercury
    {2, 5e-3},  // Venus
    {4, 1e-2},  // Mars
    {4, 1e-3},  // Jupiter
    {4, 1e-3},  // Saturn
    {0, 0},     // the Moon
}};
constexpr double kNodeResidualFactor = 4;

// One planet's unwrapped longitudes at the search's samples, each computed or interpolated.
class Track {
 public:
  Track(PlanetMotion& motion, int planet, Interpolation interpolation)
      : motion_(motion), planet_(planet), node_days_(interpolation.node_days), error_(interpolation.error) {}

  int planet() const { return planet_; }
  size_t size() const { return values_.size(); }
  double value(size_t k) const { return values_[k]; }
  // How far an interpolated value may be from the computed one; 0 for a computed value.
  double error(size_t k) const { return exact_[k] ? 0 : error_; }

  // The first sample: the longitude at the chart's moment.
  void start(double longitude) {
    values_.push_back(longitude);
    exact_.push_back(1);
  }

  // The sample at time t, after the one at previous_t.
  void add(double t, double previous_t) {
    const double previous = values_.back();
    if (interpolated_at(t, previous_t)) {
      values_.push_back(previous + wrap_180(interpolation(t) - previous));
      exact_.push_back(0);
      return;
    }
    values_.push_back(previous + wrap_180(raw(t) - previous));
    exact_.push_back(1);
  }

  // The computed value of sample k at time t.
  double settle(size_t k, double t) {
    if (!exact_[k]) {
      values_[k] += wrap_180(motion_.longitude(planet_, t) - values_[k]);
      exact_[k] = 1;
    }
    return values_[k];
  }

 private:
  // Interpolated: a whole day between two nodes while the search steps a day at a time, with
  // the nodes around it in agreement.
  bool interpolated_at(double t, double previous_t) {
    if (node_days_ == 0 || t != std::floor(t) || t - previous_t != 1) return false;
    const double m = std::floor(t / node_days_);
    if (m * node_days_ == t) return false;
    computed_nodes_up_to(static_cast<long>(m) + 2);
    return smooth_;
  }

  // The cubic through nodes m-1 .. m+2 at t between nodes m and m+1.
  double interpolation(double t) const {
    const double m = std::floor(t / node_days_);
    const double u = t / node_days_ - m;
    const size_t at = static_cast<size_t>(m) + kFirstNode;  // slot of node m
    const double n0 = nodes_[at - 1], n1 = nodes_[at], n2 = nodes_[at + 1], n3 = nodes_[at + 2];
    return -u * (u - 1) * (u - 2) / 6 * n0 + (u + 1) * (u - 1) * (u - 2) / 2 * n1 -
           (u + 1) * u * (u - 2) / 2 * n2 + (u + 1) * u * (u - 1) / 6 * n3;
  }

  // The longitude at t; at a node already computed, the node's.
  double raw(double t) {
    if (node_days_ != 0) {
      const double m = t / node_days_;
      if (m == std::floor(m) && m + kFirstNode >= 0 && m + kFirstNode < static_cast<double>(nodes_.size()))
        return node_raw_[static_cast<size_t>(m) + kFirstNode];
    }
    return motion_.longitude(planet_, t);
  }

  // Nodes from two before the chart's moment (slot 0) up to node `last`, each checked against
  // the cubic through the four before it.
  void computed_nodes_up_to(long last) {
    while (static_cast<long>(nodes_.size()) - static_cast<long>(kFirstNode) <= last) {
      const long m = static_cast<long>(nodes_.size()) - static_cast<long>(kFirstNode);
      const double l = motion_.longitude(planet_, static_cast<double>(m) * node_days_);
      node_raw_.push_back(l);
      const double node = nodes_.empty() ? l : nodes_.back() + wrap_180(l - nodes_.back());
      const size_t n = nodes_.size();
      if (n >= 4) {
        const double expected = -nodes_[n - 4] + 4 * nodes_[n - 3] - 6 * nodes_[n - 2] + 4 * nodes_[n - 1];
        if (!(std::fabs(node - expected) <= kNodeResidualFactor * error_)) smooth_ = false;
      }
      nodes_.push_back(node);
    }
  }

  static constexpr size_t kFirstNode = 2;  // nodes start two before the chart's moment
  PlanetMotion& motion_;
  int planet_;
  double node_days_;
  double error_;
  std::vector<double> values_;
  std::vector<char> exact_;
  std::vector<double> nodes_, node_raw_;
  bool smooth_ = true;
};

// A function of time at the search's sample times: a planet's unwrapped longitude, or the
// difference of two (a - b); its samples, how far each may be from the computed value, and
// how to evaluate it anywhere near them.
struct Sampled {
  const std::vector<double>& times;
  PlanetMotion& motion;
  Track* a;
  Track* b;  // nullptr for a planet alone
  size_t n;  // the samples both have

  double value(size_t k) const { return b == nullptr ? a->value(k) : a->value(k) - b->value(k); }
  double error(size_t k) const { return a->error(k) + (b == nullptr ? 0 : b->error(k)); }
  void settle(size_t k) const {
    a->settle(k, times[k]);
    if (b != nullptr) b->settle(k, times[k]);
  }
  double at(double t, double near_value) const {
    if (b == nullptr) return near_value + wrap_180(motion.longitude(a->planet(), t) - near_value);
    const double la = motion.longitude(a->planet(), t), lb = motion.longitude(b->planet(), t);
    return near_value + wrap_180(la - lb - near_value);
  }
};

constexpr size_t kTurn = static_cast<size_t>(-1);

// A point of a function: a sample (its number) or a turning point (kTurn).
struct Knot {
  double t, f;
  size_t sample = kTurn;
};

// The knot with its sample's value as it stands now, and the error it may have.
Knot current(const Sampled& s, Knot k) {
  if (k.sample != kTurn) k.f = s.value(k.sample);
  return k;
}
double error_of(const Sampled& s, const Knot& k) { return k.sample == kTurn ? 0 : s.error(k.sample); }
// The knot with its sample's computed value.
Knot settled(const Sampled& s, Knot k) {
  if (k.sample != kTurn) s.settle(k.sample);
  return current(s, k);
}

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
  std::vector<double> directions(s.n, 0);
  if (directions.empty()) return directions;
  directions[0] = start_direction;
  double last_direction = start_direction;
  for (size_t k = 1; k < s.n; ++k) {
    double d = s.value(k) - s.value(k - 1);
    const double error = s.error(k) + s.error(k - 1);
    if (error > 0 && std::fabs(d) <= 2 * error) {
      s.settle(k - 1);
      s.settle(k);
      d = s.value(k) - s.value(k - 1);
    }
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
  const size_t n = s.n;
  std::vector<Knot> knots;
  knots.reserve(n + 4);
  if (n == 0) return knots;
  knots.push_back({s.times[0], s.value(0), 0});
  for (size_t k = 1; k < n; ++k) {
    if (!turns_at(directions, k) || !refine(k)) {
      knots.push_back({s.times[k], s.value(k), k});
      continue;
    }
    const double before = directions[k] > 0 ? -1 : 1;
    if (k == 1) {
      // The first step moves against the motion at the chart's moment: the turn lies within it.
      const Knot turn = turning_point(s, s.times[0], s.times[1], s.value(0), before);
      if (turn.t > knots.back().t) {
        if (turns != nullptr) turns->push_back(turn.t);
        knots.push_back(turn);
      }
    } else {
      // The turn lies between samples k-2 and k; the knot of sample k-1 gives way to it.
      const Knot turn = turning_point(s, s.times[k - 2], s.times[k], s.value(k - 1), before);
      knots.pop_back();
      if (turn.t > knots.back().t) {
        if (turns != nullptr) turns->push_back(turn.t);
        knots.push_back(turn);
      }
      if (s.times[k - 1] > knots.back().t) knots.push_back({s.times[k - 1], s.value(k - 1), k - 1});
    }
    knots.push_back({s.times[k], s.value(k), k});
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
      b = {t, g + y, kTurn};
      gb = g;
      if (side == -1) ga /= 2;
      side = -1;
    } else {
      a = {t, g + y, kTurn};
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
// planet's change of speed over two steps, or an interpolated sample's error).
bool may_reach_an_aspect(const Sampled& s, size_t k) {
  const double t0 = s.times[k - 2], t1 = s.times[k - 1], t2 = s.times[k];
  const double f0 = s.value(k - 2), f1 = s.value(k - 1), f2 = s.value(k);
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
    Knot a = current(s, knots[k - 1]), b = current(s, knots[k]);
    // Every aspect's angle is a whole multiple of 30 degrees: a piece that holds none (with the
    // error its interpolated ends may have) reaches none.
    const double e = error_of(s, a) + error_of(s, b);
    if (!(30 * std::floor((std::max(a.f, b.f) + e) / 30) >= std::min(a.f, b.f) - e)) continue;
    if (e > 0) {
      // Interpolated ends: the piece is refined with their computed values when an aspect's
      // angle may lie within it.
      const double lo = std::min(a.f, b.f) - e, hi = std::max(a.f, b.f) + e;
      bool near = false;
      for (const AspectAngle& angle : kAngles)
        near = near || angle.angle + 360 * std::ceil((lo - angle.angle) / 360) <= hi;
      if (!near) continue;
      a = settled(s, a);
      b = settled(s, b);
    }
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
  std::vector<Track> tracks;
  tracks.reserve(kCount);
  std::array<bool, kCount> followed{};
  std::array<bool, kCount> left_sign{};
  std::array<double, kCount> sign_low{};
  for (size_t i = 0; i < kCount; ++i) {
    const double l = mod_360(motion.longitude(kSevenPlanets[i], 0));
    result.planets[i].longitude = l;
    tracks.emplace_back(motion, kSevenPlanets[i], kInterpolations[i]);
    tracks.back().start(l);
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
    const double previous_t = times.back();
    const double t = std::min(limit_days, previous_t + (slow_only ? kSlowStep : kStep));
    times.push_back(t);
    for (size_t i = 0; i < kCount; ++i) {
      if (!followed[i]) continue;
      Track& track = tracks[i];
      track.add(t, previous_t);
      const size_t k = track.size() - 1;
      double l = track.value(k);
      const double e = track.error(k);
      if (e > 0 && (std::fabs(l - sign_low[i]) <= e || std::fabs(l - sign_low[i] - 30) <= e))
        l = track.settle(k, t);
      if (left_sign[i]) followed[i] = false;  // the sample beyond the sign
      else if (outside(i, l)) left_sign[i] = true;
    }
  }

  // Each planet: its turning points are its stations; its sign exit is the first moment its
  // longitude reaches either end of its sign.
  for (size_t i = 0; i < kCount; ++i) {
    const Sampled s{times, motion, &tracks[i], nullptr, tracks[i].size()};
    std::vector<double> turns;
    const double start = direction_at_start(s.value(0), s.at(kRateDays, s.value(0)));
    const std::vector<Knot> knots =
        monotonic_knots(s, step_directions(s, start), [](size_t) { return true; }, &turns);
    PlanetFuture& future = result.planets[i];
    const double low = sign_low[i], high = sign_low[i] + 30;
    for (size_t k = 1; k < knots.size() && future.sign_exit == kNever; ++k) {
      Knot b = current(s, knots[k]);
      if (const double e = error_of(s, b); e > 0 && (std::fabs(b.f - low) <= e || std::fabs(b.f - high) <= e))
        b = settled(s, b);
      if (b.f < low || b.f >= high) {
        const Knot a = settled(s, knots[k - 1]);
        b = settled(s, b);
        future.sign_exit = root(s, a, b, b.f < low ? low : high);
      }
    }
    for (double t : turns)
      if (t < future.sign_exit) future.stations.push_back(t);
  }

  // Each pair: the moments its difference of longitude reaches an aspect's angle, up to the
  // first sign exit of the two.
  for (size_t i = 0; i < kCount; ++i) {
    for (size_t j = i + 1; j < kCount; ++j) {
      const int a = kSevenPlanets[i], b = kSevenPlanets[j];
      const size_t n = std::min(tracks[i].size(), tracks[j].size());
      const Sampled s{times, motion, &tracks[i], &tracks[j], n};
      const double until = result.window(a, b);
      const double start = direction_at_start(s.value(0), s.at(kRateDays, s.value(0)));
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
