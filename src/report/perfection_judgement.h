// The traditional judgement of whether two significators perfect, read from the search of the
// planets' future: perfection, what prohibits or prevents it, and what brings it about
// otherwise (translation and collection of light).
#pragma once

#include <array>

#include "control/chart_state.h"
#include "report/perfection_search.h"

namespace zenqaro {

enum class Outcome {
  kSameSignificator,  // the matter's ruler is the querent's significator itself
  kProhibition,       // a third planet perfects an aspect with one of them first
  kPerfection,        // the two come to an exact aspect before either leaves its sign
  kRefranation,       // applying, but one of them stations first
  kTranslation,       // a faster planet separating from one carries the light to the other
  kCollection,        // a slower planet receives the aspects of both
  kNoPerfection,      // none of these: one of them leaves its sign first
};

struct Judgement {
  Outcome outcome = Outcome::kNoPerfection;
  double days = 0;      // the deciding event, in days from the chart's moment
  int planet = 0;       // the prohibitor, the stationing planet, the translator, the collector,
                        // or the one that leaves its sign first (0: neither within the search)
  int aspect = 0;       // the perfection's aspect, or the prohibitor's (slot of the aspect names)
  int aspected = 0;     // the significator the prohibitor aspects
  int sign = 0;         // no perfection: the sign the first to leave is in (1..12)
  bool mutual_reception = false;  // perfection: the two are in mutual reception
};

// Whether planets a and b perfect. The half-orbs of the chart's options decide which planets
// are within orb for a translation.
Judgement judge_pair(const ChartState& chart, const PerfectionSearch& search, int a, int b);

// The significators: the ruler of the 1st cusp's sign with the Moon as co-significator; for
// each house 2..12 the ruler of its cusp's sign, with both results.
struct HouseJudgement {
  int house = 0;
  int ruler = 0;
  Judgement with_querent;  // the ruler of the 1st with the ruler of the house
  Judgement with_moon;     // the Moon with the ruler of the house
};
struct PerfectionTable {
  int querent = 0;  // the ruler of the 1st
  std::array<HouseJudgement, 11> houses;  // houses 2..12
};

// The ruler of the sign on the cusp of house n (1..12).
int house_ruler(const ChartState& chart, int house);

PerfectionTable judge_houses(const ChartState& chart, const PerfectionSearch& search);

}  // namespace zenqaro
