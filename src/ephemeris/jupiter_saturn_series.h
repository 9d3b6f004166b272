// The mutual perturbations of Jupiter and Saturn (the great inequality): corrections of the
// mean longitude (A), perihelion (D), eccentricity (B) and semi-major axis (C).
#pragma once

namespace zenqaro {

// The common arguments of the outer-planet perturbations for a time T in Julian centuries
// from 1900; angles in degrees, not reduced.
struct OuterArguments {
  double nu;    // T/5 + 0.1
  double P;     // Jupiter's mean longitude argument
  double Q;     // Saturn's
  double S;     // Uranus's
  double V;     // 5Q - 2P
  double W;     // 2P - 6Q + 3S
  double zeta;  // Q - P
  double psi;   // S - Q
};
OuterArguments outer_arguments(double T);

// A and D in degrees (D is applied to the perihelion as D/e), B in units of 1e-7, C in units
// of 1e-6 astronomical units.
struct ElementPerturbation {
  double A = 0, D = 0, B = 0, C = 0;
};

// Both planets' corrections from one set of the arguments' sines and cosines.
struct GreatInequality {
  ElementPerturbation jupiter, saturn;
};
GreatInequality great_inequality(const OuterArguments& args);

}  // namespace zenqaro
