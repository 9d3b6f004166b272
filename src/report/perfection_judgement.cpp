/*
 * Decides how the matter between two planets ends, from a finished search of their future.
 * judge_pair tries the outcomes in a fixed order and returns the first that holds: same planet,
 * exact aspect (prohibited or not), refranation, translation, collection, and last no perfection.
 * A test that fails leaves the Judgement untouched, so the next starts from its defaults.
 * judge_houses applies this to the ruler of the 1st and to the Moon against the ruler of each
 * house from 2 to 12.
 */
#include "report/perfection_judgement.h"

#include <algorithm>
#include <cmath>

#include "report/aspects.h"
#include "report/essential_dignities.h"
#include "report/receptions.h"

namespace zenqaro {

namespace {

// Rank in the order of mean speed, fastest first.
int speed_rank(int planet) {
  switch (planet) {
    case MOON: return 0;
    case MERCURY: return 1;
    case VENUS: return 2;
    case SUN: return 3;
    case MARS: return 4;
    case JUPITER: return 5;
    default: return 6;  // Saturn
  }
}

// Conjunction takes the default, 0; find_translation drops NO_ASPECT before it asks.
double aspect_angle(int aspect) {
  switch (aspect) {
    case SEXTILE_ASPECT: return 60;
    case SQUARE_ASPECT: return 90;
    case TRINE_ASPECT: return 120;
    case OPPOSITION: return 180;
    default: return 0;
  }
}

// The nearest of the five aspects' angles to a folded separation.
double nearest_angle(double separation) {
  static constexpr double kAngles[] = {0, 60, 90, 120, 180};
  double best = 0;
  // The strict comparison leaves a tie with the smaller angle: 75 is 15 from both 60 and 90 and
  // gives 60.
  for (double a : kAngles)
    if (std::fabs(separation - a) < std::fabs(separation - best)) best = a;
  return best;
}

bool is_third(int x, int a, int b) { return x != a && x != b; }

// A faster planet X now within orb of one significator and separating from it, that comes to
// an exact aspect with the other within the pair's window: the earliest such.
bool find_translation(const ChartState& chart, const PerfectionSearch& search, int a, int b,
                      Judgement& j) {
  const double window = search.window(a, b);
  bool found = false;
  for (int x : kSevenPlanets) {
    // The translator must be faster than both: for Venus (2) and Mars (4) only the Moon and
    // Mercury rank below 2.
    if (!is_third(x, a, b) || speed_rank(x) >= std::min(speed_rank(a), speed_rank(b))) continue;
    // Either significator may be the one the light is taken from, so both directions are tried.
    for (int from : {a, b}) {
      const int to = from == a ? b : a;
      const AspectFound now = find_aspect(chart, x, from, search.separation(x, from));
      if (now.aspect == NO_ASPECT) continue;
      // At a separation of 63 degrees and growing, x is leaving a sextile: the deviation of +3 and
      // the rate have the same sign.
      if (!search.separating_from(x, from, aspect_angle(now.aspect))) continue;
      const ExactAspect* e = search.first_aspect(x, to);
      if (e == nullptr || e->days > window) continue;
      // `found` must be tested first, because j.days starts at 0 and no later event could be less.
      if (!found || e->days < j.days) {
        found = true;
        j.outcome = Outcome::kTranslation;
        j.planet = x;
        j.days = e->days;
      }
    }
  }
  return found;
}

// A slower planet with which each significator comes to an exact aspect: the one whose later
// aspect comes first.
bool find_collection(const PerfectionSearch& search, int a, int b, Judgement& j) {
  bool found = false;
  for (int x : kSevenPlanets) {
    // The collector must be slower than both, so Saturn as a significator rules out collection.
    if (!is_third(x, a, b) || speed_rank(x) <= std::max(speed_rank(a), speed_rank(b))) continue;
    const ExactAspect* ea = search.first_aspect(x, a);
    const ExactAspect* eb = search.first_aspect(x, b);
    if (ea == nullptr || eb == nullptr) continue;
    // The light is collected only once both aspects are exact: days 3 and 8 count as 8 and beat
    // another planet's 5 and 11.
    const double later = std::max(ea->days, eb->days);
    if (!found || later < j.days) {
      found = true;
      j.outcome = Outcome::kCollection;
      j.planet = x;
      j.days = later;
    }
  }
  return found;
}

}  // namespace

Judgement judge_pair(const ChartState& chart, const PerfectionSearch& search, int a, int b) {
  Judgement j;
  // This must come first, as the search keeps separations only for pairs of two different planets.
  if (a == b) {
    j.outcome = Outcome::kSameSignificator;
    return j;
  }
  const double window = search.window(a, b);
  if (const ExactAspect* perfection = search.first_aspect(a, b)) {
    for (const ExactAspect& e : search.aspects) {
      // The aspects are in time order, so the scan can stop here; one exact at the very same
      // moment does not prohibit.
      if (e.days >= perfection->days) break;
      const bool with_a = e.first == a || e.second == a, with_b = e.first == b || e.second == b;
      if (with_a == with_b) continue;  // the pair itself, or neither of them
      j.outcome = Outcome::kProhibition;
      j.days = e.days;
      j.aspected = with_a ? a : b;
      j.planet = e.first == j.aspected ? e.second : e.first;
      j.aspect = e.aspect;
      return j;
    }
    j.outcome = Outcome::kPerfection;
    j.days = perfection->days;
    j.aspect = perfection->aspect;
    // Reception is taken from the longitudes at the chart's moment, not at the moment of the
    // aspect.
    j.mutual_reception =
        in_mutual_reception(a, search.of(a).longitude, b, search.of(b).longitude);
    return j;
  }
  // A pair 84 degrees apart and widening applies to the square: the deviation of -6 times a
  // positive rate is below 0.
  if (search.applying_to(a, b, nearest_angle(search.separation(a, b)))) {
    bool found = false;
    for (int p : {a, b}) {
      for (double t : search.of(p).stations) {
        // The window ends with the first sign exit of the two, so a station on day 12 is ignored
        // when the other planet leaves its sign on day 9.
        if (t >= window) break;
        if (!found || t < j.days) {
          found = true;
          j.outcome = Outcome::kRefranation;
          j.planet = p;
          j.days = t;
        }
        // Stations are in time order, so only a planet's first one can matter.
        break;
      }
    }
    if (found) return j;
  }
  if (find_translation(chart, search, a, b, j)) return j;
  if (find_collection(search, a, b, j)) return j;
  j.outcome = Outcome::kNoPerfection;
  const double exit_a = search.of(a).sign_exit, exit_b = search.of(b).sign_exit;
  // Planet stays 0 here, which the report reads as neither leaving its sign.
  if (exit_a == kNever && exit_b == kNever) return j;
  // kNever is infinity, so a planet with no exit loses to one that has; on a tie a is taken.
  j.planet = exit_a <= exit_b ? a : b;
  j.days = std::min(exit_a, exit_b);
  j.sign = sign_number(search.of(j.planet).longitude);
  return j;
}

int house_ruler(const ChartState& chart, int house) {
  return sign_ruler(sign_number(chart.house_cusp[slot_of_house(house)]));
}

PerfectionTable judge_houses(const ChartState& chart, const PerfectionSearch& search) {
  PerfectionTable table;
  table.querent = house_ruler(chart, 1);
  for (int n = 2; n <= 12; ++n) {
    // House 2 goes to slot 0 and house 12 to slot 10, the last of the eleven.
    HouseJudgement& h = table.houses[static_cast<size_t>(n - 2)];
    h.house = n;
    h.ruler = house_ruler(chart, n);
    h.with_querent = judge_pair(chart, search, table.querent, h.ruler);
    h.with_moon = judge_pair(chart, search, MOON, h.ruler);
  }
  return table;
}

}  // namespace zenqaro
