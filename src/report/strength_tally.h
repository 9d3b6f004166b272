// The strength points of the chart's points as the report's sections find them (dignities,
// house, motion, orientation, receptions, conditions, fixed stars, exact aspects), and the
// planets that hold an essential dignity of their own in the dignity table (a planet with none
// is peregrine), and the Part of Fortune's score. The report owns one tally; the strengths list reads it.
#pragma once

#include "control/chart_state.h"
#include "control/slots.h"

namespace zenqaro {

class StrengthTally {
 public:
  // Adds `points` (negative for a debility) to point p (1..15).
  void add(int p, double points) { points_[p] += points; }
  double points(int p) const { return points_[p]; }
  // Every point back to 0.
  void clear() { points_.fill(0); }

  // Planet p (1..10) holds one of the dignities of its own row.
  void mark_dignity(int p) { dignified_[p] = true; }
  bool has_dignity(int p) const { return dignified_[p]; }
  void clear_dignities() { dignified_.fill(false); }

  // The Part of Fortune's score as its row in the dignity table gives it.
  void set_fortune_score(double score) { fortune_score_ = score; }
  double fortune_score() const { return fortune_score_; }

 private:
  double fortune_score_ = 0;
  Slots<double, kPointSlots> points_{};
  Slots<bool, 11> dignified_{};
};

}  // namespace zenqaro
