#include "report/essential_dignities.h"

#include <array>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

struct Term {
  int ruler;
  int upper;  // degree of the sign where the term ends (exclusive)
};

// Five terms in each sign, Aries to Pisces.
constexpr std::array<std::array<Term, 5>, 12> kTerms{{
    {{{JUPITER, 6}, {VENUS, 14}, {MERCURY, 21}, {MARS, 26}, {SATURN, 30}}},
    {{{VENUS, 8}, {MERCURY, 15}, {JUPITER, 22}, {SATURN, 26}, {MARS, 30}}},
    {{{MERCURY, 7}, {JUPITER, 14}, {VENUS, 21}, {SATURN, 25}, {MARS, 30}}},
    {{{MARS, 6}, {JUPITER, 13}, {MERCURY, 20}, {VENUS, 27}, {SATURN, 30}}},
    {{{SATURN, 6}, {MERCURY, 13}, {VENUS, 19}, {JUPITER, 25}, {MARS, 30}}},
    {{{MERCURY, 7}, {VENUS, 13}, {JUPITER, 18}, {SATURN, 24}, {MARS, 30}}},
    {{{SATURN, 6}, {VENUS, 11}, {JUPITER, 19}, {MERCURY, 24}, {MARS, 30}}},
    {{{MARS, 6}, {JUPITER, 14}, {VENUS, 21}, {MERCURY, 27}, {SATURN, 30}}},
    {{{JUPITER, 8}, {VENUS, 14}, {MERCURY, 19}, {SATURN, 25}, {MARS, 30}}},
    {{{VENUS, 6}, {MERCURY, 12}, {JUPITER, 19}, {MARS, 25}, {SATURN, 30}}},
    {{{SATURN, 6}, {MERCURY, 12}, {VENUS, 20}, {JUPITER, 25}, {MARS, 30}}},
    {{{VENUS, 8}, {JUPITER, 14}, {MERCURY, 20}, {MARS, 26}, {SATURN, 30}}},
}};

constexpr std::array<int, 13> kSignRulers{0,    MARS,    VENUS,  MERCURY, MOON,   SUN,  MERCURY,
                                          VENUS, MARS,   JUPITER, SATURN, SATURN, JUPITER};
constexpr std::array<int, 13> kExaltationRulers{0, SUN, MOON, 0, JUPITER, 0, MERCURY,
                                                SATURN, 0, 0, MARS, 0, VENUS};
// The faces of ten degrees from 0 Aries, repeating every 70 degrees.
constexpr std::array<int, 7> kFaceCycle{MARS, SUN, VENUS, MERCURY, MOON, SATURN, JUPITER};

}  // namespace

int sign_number(double longitude) {
  const int s = static_cast<int>(INT(longitude / 30)) + 1;
  if (s > 12) return 1;
  if (s < 1) return 12;
  return s;
}

int sign_ruler(int sign) { return kSignRulers[sign]; }

int exaltation_ruler(int sign) { return kExaltationRulers[sign]; }

int triplicity_ruler(int sign, bool day_chart) {
  switch ((sign - 1) % 4) {
    case 0: return day_chart ? SUN : JUPITER;      // fire
    case 1: return day_chart ? VENUS : MOON;       // earth
    case 2: return day_chart ? SATURN : MERCURY;   // air
    default: return MARS;                          // water
  }
}

int term_ruler(double longitude) {
  // The bounds are absolute longitudes tested in one chain from 0 Aries: the first term whose
  // end lies beyond the longitude holds it.
  for (size_t s = 0; s < kTerms.size(); ++s)
    for (const Term& t : kTerms[s])
      if (longitude < 30.0 * static_cast<double>(s) + t.upper) return t.ruler;
  return kTerms.back().back().ruler;
}

int face_ruler(double longitude) {
  double f = longitude;
  while (f >= 70) f -= 70;
  int k = 0;
  while (k < 6 && f >= 10.0 * (k + 1)) ++k;
  return kFaceCycle[k];
}

double degree_in_sign(double longitude) {
  double d = longitude;
  while (d >= 30) d -= 30;
  return d;
}

}  // namespace zenqaro
