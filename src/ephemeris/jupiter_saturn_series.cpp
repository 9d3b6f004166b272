/*
 * Evaluates the trigonometric series for the perturbations of Jupiter and Saturn. outer_arguments
 * turns a time into the arguments; great_inequality takes them, works out the sines and cosines of
 * their multiples once, and sums eight constant tables against that one set of values, four for
 * each planet. The tables hold slot numbers instead of function calls, so a term costs two lookups
 * and a small polynomial in nu. The table entries and the filling of the values go through the
 * same slot functions, which keeps the two in step.
 */
#include "ephemeris/jupiter_saturn_series.h"

#include <array>
#include <cstdint>

#include "control/basic_math.h"
#include "ephemeris/rotation.h"

namespace zenqaro {

namespace {

// none stands for no argument. first_multiple_slot gives it 0, the same as Q, so it must not be
// used to build a factor.
enum class Angle : uint8_t { none, Q, V, W, zeta, psi };

// Where each argument's multiples lie in the table of factor values: the factor 1 in slot 0,
// then the cosine and sine of 1..4 Q, 1..2 V, W, 1..5 zeta and 1..3 psi.
constexpr int first_multiple_slot(Angle a) {
  // Each result is the number of multiples placed before that argument: Q takes 4, V 2, W 1 and
  // zeta 5, so psi starts at 12. Making room for a further multiple means shifting the arguments
  // that follow and raising the count in kFactorSlots.
  switch (a) {
    case Angle::Q: return 0;
    case Angle::V: return 4;
    case Angle::W: return 6;
    case Angle::zeta: return 7;
    case Angle::psi: return 12;
    case Angle::none: break;
  }
  return 0;
}
// One slot for the constant 1, then a cosine and a sine for each of the 4 + 2 + 1 + 5 + 3 = 15
// multiples, 31 in all.
constexpr int kFactorSlots = 1 + 2 * 15;

// sin or cos of k times one of the arguments, by its slot in the table of factor values;
// slot 0 stands for the factor 1.
struct Factor {
  int slot = 0;
};

// The cosine comes first in each pair and the sine right after it. The sine of 2 zeta is in slot 1
// + 2 * (7 + 2 - 1) + 1 = 18, its cosine in 17. k starts at 1 and must stay within the multiples
// kept for the argument: k = 5 for Q would give slot 9, the cosine of V.
constexpr Factor trig_of(Angle a, bool is_sine, int k) {
  return Factor{1 + 2 * (first_multiple_slot(a) + k - 1) + (is_sine ? 1 : 0)};
}
constexpr Factor sin_of(Angle a, int k = 1) { return trig_of(a, true, k); }
constexpr Factor cos_of(Angle a, int k = 1) { return trig_of(a, false, k); }
// Second factor of a term that has a single sine or cosine; it lets such terms keep the same
// product form as the others.
constexpr Factor one{};
constexpr Angle Q = Angle::Q, V = Angle::V, W = Angle::W, Z = Angle::zeta, Y = Angle::psi;

// One term: first * second * (c0 + c1*nu + c2*nu^2).
struct Term {
  Factor first;
  Factor second;
  // c1 and c2 are zero when a row leaves them out, so a row with one number has a coefficient that
  // does not change with time.
  double c0, c1 = 0, c2 = 0;
};

// The declared size must follow the rows: a row too many does not compile, while a row too few
// compiles and leaves a term with zero coefficients, which adds nothing.
constexpr std::array<Term, 23> kJupiterA{{
    {sin_of(V), one, sp(0.331364), sp(-0.010281), sp(-0.004692)},
    {cos_of(V), one, sp(0.003228), sp(-0.064436), sp(0.002075)},
    {sin_of(V, 2), one, sp(-0.003083), sp(-0.000275), sp(0.000489)},
    {sin_of(W), one, sp(0.002472)},
    {sin_of(Z), one, sp(0.013619)},
    {sin_of(Z, 2), one, sp(0.018472)},
    {sin_of(Z, 3), one, sp(0.006717)},
    {sin_of(Z, 4), one, sp(0.002775)},
    {sin_of(Q), sin_of(Z), sp(0.007275), sp(-0.001253)},
    {sin_of(Q), sin_of(Z, 2), sp(0.006417)},
    {sin_of(Q), sin_of(Z, 3), sp(0.002439)},
    {sin_of(Q), cos_of(Z), sp(-0.033839), sp(-0.001125)},
    {sin_of(Q), cos_of(Z, 2), sp(-0.003767)},
    {cos_of(Q), sin_of(Z), sp(-0.035681), sp(-0.001208)},
    {cos_of(Q), sin_of(Z, 2), sp(-0.004261)},
    {cos_of(Q), one, sp(0.002178)},
    {cos_of(Q), cos_of(Z), sp(-0.006333), sp(0.001161)},
    {cos_of(Q), cos_of(Z, 2), sp(-0.006675)},
    {cos_of(Q), cos_of(Z, 3), sp(-0.002664)},
    {sin_of(Q, 2), sin_of(Z), sp(-0.002572)},
    {sin_of(Q, 2), sin_of(Z, 2), sp(-0.003567)},
    {cos_of(Q, 2), cos_of(Z), sp(0.002094)},
    {cos_of(Q, 2), cos_of(Z, 2), sp(0.003342)},
}};

constexpr std::array<Term, 18> kJupiterD{{
    {sin_of(V), one, sp(0.007192), sp(-0.003147)},
    {cos_of(V), one, sp(-0.020428), sp(-0.000675), sp(0.000197)},
    {sin_of(Q), sin_of(Z), sp(0.007269), sp(0.000672)},
    {sin_of(Q), one, sp(-0.004344)},
    {sin_of(Q), cos_of(Z), sp(0.034036)},
    {sin_of(Q), cos_of(Z, 2), sp(0.005614)},
    {sin_of(Q), cos_of(Z, 3), sp(0.002964)},
    {cos_of(Q), sin_of(Z), sp(0.037761)},
    {cos_of(Q), sin_of(Z, 2), sp(0.006158)},
    {cos_of(Q), cos_of(Z), sp(-0.006603)},
    {sin_of(Q, 2), sin_of(Z), sp(-0.005356)},
    {sin_of(Q, 2), sin_of(Z, 2), sp(0.002722)},
    {sin_of(Q, 2), cos_of(Z), sp(0.004483)},
    {cos_of(Q, 2), sin_of(Z, 2), sp(-0.002536)},
    {sin_of(Q, 2), cos_of(Z, 2), sp(-0.002642)},
    {cos_of(Q, 2), cos_of(Z), sp(0.005547)},
    {cos_of(Q, 2), sin_of(Z), sp(0.004403)},
    {cos_of(Q, 2), cos_of(Z, 2), sp(-0.002689)},
}};

// The coefficients are whole numbers, on a different scale from the A and D tables, so rows cannot
// be moved between them as they stand. The 5 zeta row uses the highest multiple of zeta that is
// stored.
constexpr std::array<Term, 29> kJupiterB{{
    {sin_of(V), one, 3606, 130, -43},
    {cos_of(V), one, 1289, -580},
    {sin_of(Q), sin_of(Z), -6764},
    {sin_of(Q), sin_of(Z, 2), -1110},
    {sin_of(Q), sin_of(Z, 3), -224},
    {sin_of(Q), one, -204},
    {sin_of(Q), cos_of(Z), 1284, 116},
    {sin_of(Q), cos_of(Z, 2), 188},
    {cos_of(Q), sin_of(Z), 1460, 130},
    {cos_of(Q), sin_of(Z, 2), 224},
    {cos_of(Q), one, -817},
    {cos_of(Q), cos_of(Z), 6074},
    {cos_of(Q), cos_of(Z, 2), 992},
    {cos_of(Q), cos_of(Z, 3), 508},
    {cos_of(Q), cos_of(Z, 4), 230},
    {cos_of(Q), cos_of(Z, 5), 108},
    {sin_of(Q, 2), sin_of(Z), -956, -73},
    {sin_of(Q, 2), sin_of(Z, 2), 448},
    {sin_of(Q, 2), sin_of(Z, 3), 137},
    {sin_of(Q, 2), cos_of(Z), -997, 108},
    {sin_of(Q, 2), cos_of(Z, 2), 480},
    {sin_of(Q, 2), cos_of(Z, 3), 148},
    {cos_of(Q, 2), sin_of(Z), -956, 99},
    {cos_of(Q, 2), sin_of(Z, 2), 490},
    {cos_of(Q, 2), sin_of(Z, 3), 158},
    {cos_of(Q, 2), one, 179},
    {cos_of(Q, 2), cos_of(Z), 1024, 75},
    {cos_of(Q, 2), cos_of(Z, 2), -437},
    {cos_of(Q, 2), cos_of(Z, 3), -132},
}};

constexpr std::array<Term, 11> kJupiterC{{
    {cos_of(V), one, -263},
    {cos_of(Z), one, 205},
    {cos_of(Z, 2), one, 693},
    {cos_of(Z, 3), one, 312},
    {cos_of(Z, 4), one, 147},
    {sin_of(Q), sin_of(Z), 299},
    {sin_of(Q), cos_of(Z, 2), 181},
    {cos_of(Q), sin_of(Z, 2), 204},
    {cos_of(Q), sin_of(Z, 3), 111},
    {cos_of(Q), cos_of(Z), -337},
    {cos_of(Q), cos_of(Z, 2), -111},
}};

// Psi enters through the Saturn tables alone: its third multiple here, its second and third in
// kSaturnB.
constexpr std::array<Term, 24> kSaturnA{{
    {sin_of(V), one, sp(-0.814181), sp(0.01815), sp(0.016714)},
    {cos_of(V), one, sp(-0.010497), sp(0.160906), sp(-0.0041)},
    {sin_of(V, 2), one, sp(0.007581)},
    {sin_of(W), one, sp(-0.007986)},
    {sin_of(Z), one, sp(-0.148811)},
    {sin_of(Z, 2), one, sp(-0.040786)},
    {sin_of(Z, 3), one, sp(-0.015208)},
    {sin_of(Z, 4), one, sp(-0.006339)},
    {sin_of(Q), one, sp(-0.006244)},
    {sin_of(Q), sin_of(Z), sp(0.008931), sp(0.002728)},
    {sin_of(Q), sin_of(Z, 2), sp(-0.0165)},
    {sin_of(Q), sin_of(Z, 3), sp(-0.005775)},
    {sin_of(Q), cos_of(Z), sp(0.081344), sp(0.003206)},
    {sin_of(Q), cos_of(Z, 2), sp(0.015019)},
    {cos_of(Q), sin_of(Z), sp(0.085581), sp(0.002494)},
    {cos_of(Q), cos_of(Z), sp(0.025328), sp(-0.003117)},
    {cos_of(Q), cos_of(Z, 2), sp(0.014394)},
    {cos_of(Q), cos_of(Z, 3), sp(0.006319)},
    {sin_of(Q, 2), sin_of(Z), sp(0.006369)},
    {sin_of(Q, 2), sin_of(Z, 2), sp(0.009156)},
    {sin_of(Q, 2), sin_of(Y, 3), sp(0.007525)},
    {cos_of(Q, 2), cos_of(Z), sp(-0.005236)},
    {cos_of(Q, 2), cos_of(Z, 2), sp(-0.007736)},
    {cos_of(Q, 2), cos_of(Y, 3), sp(-0.007528)},
}};

constexpr std::array<Term, 17> kSaturnD{{
    {sin_of(V), one, sp(0.077108), sp(0.007186), sp(-0.001533)},
    {cos_of(V), one, sp(0.045803), sp(-0.014766), sp(-0.000536)},
    {sin_of(Z), one, sp(-0.007075)},
    {sin_of(Q), sin_of(Z), sp(-0.075825)},
    {sin_of(Q), sin_of(Z, 2), sp(-0.024839)},
    {sin_of(Q), sin_of(Z, 3), sp(-0.008631)},
    {cos_of(Q), one, sp(-0.072586)},
    {cos_of(Q), cos_of(Z), sp(-0.150383)},
    {cos_of(Q), cos_of(Z, 2), sp(0.026897)},
    {cos_of(Q), cos_of(Z, 3), sp(0.010053)},
    {sin_of(Q, 2), sin_of(Z), sp(-0.013597), sp(-0.001719)},
    {sin_of(Q, 2), cos_of(Z), sp(-0.007742), sp(0.001517)},
    {sin_of(Q, 2), cos_of(Z, 2), sp(0.013586), sp(-0.001375)},
    {cos_of(Q, 2), sin_of(Z), sp(-0.013667), sp(0.001239)},
    {cos_of(Q, 2), sin_of(Z, 2), sp(0.011981)},
    {cos_of(Q, 2), cos_of(Z), sp(0.014861), sp(0.001136)},
    {cos_of(Q, 2), cos_of(Z, 2), sp(-0.013064), sp(-0.001628)},
}};

// The last two rows reach 4 Q, which is why four multiples of Q are stored; the other tables stop
// at 3 Q or lower.
constexpr std::array<Term, 49> kSaturnB{{
    {sin_of(V), one, -7927, 2548, 91},
    {cos_of(V), one, 13381, 1226, -253},
    {sin_of(V, 2), one, 248, -121},
    {cos_of(V, 2), one, -305, -91},
    {sin_of(Z, 2), one, 412},
    {sin_of(Q), one, 12415},
    {sin_of(Q), sin_of(Z), 390, -617},
    {sin_of(Q), sin_of(Z, 2), 165, -204},
    {sin_of(Q), cos_of(Z), 26599},
    {sin_of(Q), cos_of(Z, 2), -4687},
    {sin_of(Q), cos_of(Z, 3), -1870},
    {sin_of(Q), cos_of(Z, 4), -821},
    {sin_of(Q), cos_of(Z, 5), -377},
    {sin_of(Q), cos_of(Y, 2), 497},
    {cos_of(Q), one, 163, -611},
    {cos_of(Q), sin_of(Z), -12696},
    {cos_of(Q), sin_of(Z, 2), -4200},
    {cos_of(Q), sin_of(Z, 3), -1503},
    {cos_of(Q), sin_of(Z, 4), -619},
    {cos_of(Q), sin_of(Z, 5), -268},
    {cos_of(Q), cos_of(Z), -282, -1306},
    {cos_of(Q), cos_of(Z, 2), -86, 230},
    {cos_of(Q), sin_of(Y, 2), 461},
    {sin_of(Q, 2), one, -350},
    {sin_of(Q, 2), sin_of(Z), 2211, -286},
    {sin_of(Q, 2), sin_of(Z, 2), -2208},
    {sin_of(Q, 2), sin_of(Z, 3), -568},
    {sin_of(Q, 2), sin_of(Z, 4), -346},
    {sin_of(Q, 2), cos_of(Z), -2780, -222},
    {sin_of(Q, 2), cos_of(Z, 2), 2022, 263},
    {sin_of(Q, 2), cos_of(Z, 3), 248},
    {sin_of(Q, 2), sin_of(Y, 3), 242},
    {sin_of(Q, 2), cos_of(Y, 3), 467},
    {cos_of(Q, 2), one, -490},
    {cos_of(Q, 2), sin_of(Z), -2842, -279},
    {cos_of(Q, 2), sin_of(Z, 2), 128, 226},
    {cos_of(Q, 2), sin_of(Z, 3), 224},
    {cos_of(Q, 2), cos_of(Z), -1594, 282},
    {cos_of(Q, 2), cos_of(Z, 2), 2162, -207},
    {cos_of(Q, 2), cos_of(Z, 3), 561},
    {cos_of(Q, 2), cos_of(Z, 4), 343},
    {cos_of(Q, 2), sin_of(Y, 3), 469},
    {cos_of(Q, 2), cos_of(Y, 3), -242},
    {sin_of(Q, 3), sin_of(Z), -205},
    {sin_of(Q, 3), sin_of(Z, 3), 262},
    {cos_of(Q, 3), cos_of(Z), 208},
    {cos_of(Q, 3), cos_of(Z, 3), -271},
    {sin_of(Q, 4), cos_of(Z, 3), -382},
    {cos_of(Q, 4), sin_of(Z, 3), -376},
}};

// The zero in the first row has to be written out because c0 comes before c1. That term is 572 *
// nu * sin V, or 57.2 * sin V at nu = 0.1.
constexpr std::array<Term, 36> kSaturnC{{
    {sin_of(V), one, 0, 572},
    {cos_of(V), one, 2933},
    {cos_of(Z), one, 33629},
    {cos_of(Z, 2), one, -3081},
    {cos_of(Z, 3), one, -1423},
    {cos_of(Z, 4), one, -671},
    {cos_of(Z, 5), one, -320},
    {sin_of(Q), one, 1098},
    {sin_of(Q), sin_of(Z), -2812},
    {sin_of(Q), sin_of(Z, 2), 688},
    {sin_of(Q), sin_of(Z, 3), -393},
    {sin_of(Q), sin_of(Z, 4), -228},
    {sin_of(Q), cos_of(Z), 2138},
    {sin_of(Q), cos_of(Z, 2), -999},
    {sin_of(Q), cos_of(Z, 3), -642},
    {sin_of(Q), cos_of(Z, 4), -325},
    {cos_of(Q), one, -890},
    {cos_of(Q), sin_of(Z), 2206},
    {cos_of(Q), sin_of(Z, 2), -1590},
    {cos_of(Q), sin_of(Z, 3), -647},
    {cos_of(Q), sin_of(Z, 4), -344},
    {cos_of(Q), cos_of(Z), 2885},
    {cos_of(Q), cos_of(Z, 2), 2172, 102},
    {cos_of(Q), cos_of(Z, 3), 296},
    {sin_of(Q, 2), sin_of(Z, 2), -267},
    {sin_of(Q, 2), cos_of(Z), -778},
    {sin_of(Q, 2), cos_of(Z, 2), 495},
    {sin_of(Q, 2), cos_of(Z, 3), 250},
    {cos_of(Q, 2), sin_of(Z), -856},
    {cos_of(Q, 2), sin_of(Z, 2), 441},
    {cos_of(Q, 2), cos_of(Z, 2), 296},
    {cos_of(Q, 2), cos_of(Z, 3), 211},
    {sin_of(Q, 3), sin_of(Z), -427},
    {sin_of(Q, 3), sin_of(Z, 3), 398},
    {cos_of(Q, 3), cos_of(Z), 344},
    {cos_of(Q, 3), cos_of(Z, 3), -427},
}};

// Each argument's sine and cosine taken once, the multiples built from them.
class FactorValues {
 public:
  // Fills all 31 slots, so whatever slot a table names is set before the first lookup. The number
  // given to each RotationMultiples must equal the room first_multiple_slot leaves for that
  // argument; a larger one would run into the values of the next argument.
  explicit FactorValues(const OuterArguments& a) {
    values_[0] = 1;
    store(Angle::Q, RotationMultiples<4>(a.Q));
    store(Angle::V, RotationMultiples<2>(a.V));
    store(Angle::W, RotationMultiples<1>(a.W));
    store(Angle::zeta, RotationMultiples<5>(a.zeta));
    store(Angle::psi, RotationMultiples<3>(a.psi));
  }
  double operator()(const Factor& f) const { return values_[static_cast<size_t>(f.slot)]; }

 private:
  template <int N>
  void store(Angle angle, const RotationMultiples<N>& multiples) {
    // Writing through cos_of and sin_of, which also build the tables, means that a change to the
    // slot formula reaches both sides together.
    for (int k = 1; k <= N; ++k) {
      values_[static_cast<size_t>(cos_of(angle, k).slot)] = multiples[k].cos;
      values_[static_cast<size_t>(sin_of(angle, k).slot)] = multiples[k].sin;
    }
  }
  std::array<double, kFactorSlots> values_{};
};

template <size_t N>
double sum_series(const std::array<Term, N>& terms, const FactorValues& factors, double nu) {
  double sum = 0;
  for (const Term& t : terms) {
    // Terms with one factor multiply by the 1 in slot 0, so no case distinction is needed. With
    // the coefficients 3606, 130 and -43 and nu = 0.1, the last bracket is 3606 + 13 - 0.43 =
    // 3618.57.
    sum += factors(t.first) * factors(t.second) * (t.c0 + t.c1 * nu + t.c2 * nu * nu);
  }
  return sum;
}

ElementPerturbation jupiter_with(const FactorValues& factors, double nu) {
  // The members are filled by position, in the order A, D, B, C and not alphabetically. Two
  // swapped tables would still compile and give wrong perturbations.
  return ElementPerturbation{
      sum_series(kJupiterA, factors, nu), sum_series(kJupiterD, factors, nu),
      sum_series(kJupiterB, factors, nu), sum_series(kJupiterC, factors, nu)};
}

ElementPerturbation saturn_with(const FactorValues& factors, double nu) {
  return ElementPerturbation{
      sum_series(kSaturnA, factors, nu), sum_series(kSaturnD, factors, nu),
      sum_series(kSaturnB, factors, nu), sum_series(kSaturnC, factors, nu)};
}

}  // namespace

OuterArguments outer_arguments(double T) {
  OuterArguments a{};
  // Time variable of the coefficients: 0.1 at T = 0 and 0.3 at T = 1.
  a.nu = T / 5 + sp(0.1);
  // P, Q and S are linear in T and must be set before the four combinations below read them. No
  // angle is reduced to one turn: at T = 0, V is 5 * 265.9165 - 2 * 237.47555 = 854.6314. Whole
  // extra turns do not change the sines and cosines of its multiples.
  a.P = 237.47555 + 3034.9061 * T;
  a.Q = sp(265.9165) + 1222.1139 * T;
  a.S = 243.51721 + sp(428.4677) * T;
  // The two fast motions nearly cancel: V advances by 5 * 1222.1139 - 2 * 3034.9061 = 40.7573 per
  // unit of T, so the terms in V vary slowly. A change in the rate of Q enters here fivefold.
  a.V = 5 * a.Q - 2 * a.P;
  a.W = 2 * a.P - 6 * a.Q + 3 * a.S;
  a.zeta = a.Q - a.P;
  a.psi = a.S - a.Q;
  return a;
}

GreatInequality great_inequality(const OuterArguments& args) {
  // Both planets read one set of factor values, so the sines and cosines are worked out once. P
  // and S are not read here themselves; they act through V, W, zeta and psi, so changing them
  // after outer_arguments has run has no effect on the result.
  const FactorValues factors(args);
  return GreatInequality{jupiter_with(factors, args.nu), saturn_with(factors, args.nu)};
}

}  // namespace zenqaro
