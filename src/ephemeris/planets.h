// Geocentric longitudes of Mercury to Pluto from mean orbital elements: Kepler's equation,
// the heliocentric orbit, minus the Earth's heliocentric position from the same table.
#pragma once

#include "ephemeris/jupiter_saturn_series.h"
#include "ephemeris/pluto_series.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {

struct KeplerSolution {
  double eccentric_anomaly;  // degrees
  int rounds;                // Newton rounds taken
};

// Newton's method in degrees from E = M until two iterates differ by less than 1e-7 degree.
KeplerSolution solve_kepler(double mean_anomaly, double eccentricity);

// The elements of one orbit at a moment: angles in degrees, a in kilometres.
struct OrbitElements {
  double a, e, i, node, perihelion_argument, mean_anomaly;
};

// The inner table (epoch J2000; T in Julian centuries from JD 2451545.0).
enum class InnerBody { earth, mercury, venus, mars };
OrbitElements inner_elements(InnerBody body, double T);

// The outer table (epoch 1900; T in Julian centuries from JD 2415020.0), before the
// perturbations.
enum class OuterBody { earth, jupiter, saturn, uranus, neptune, pluto };
OrbitElements outer_elements(OuterBody body, double T);

// Geocentric longitudes, 0..360. Uranus and Neptune also carry the longitude correction that
// the chart adds to them; Pluto is referred to the equinox of 1950 (no precession here).
struct InnerLongitudes {
  double mercury, venus, mars;
};
struct OuterLongitudes {
  double jupiter, saturn, uranus, neptune, pluto;
  double uranus_correction, neptune_correction;
};

InnerLongitudes compute_inner_planets(double centuries_2000);

// The steps of one planet, for a caller that follows a planet alone (the perfection search):
// the heliocentric position of an orbit as a vector in kilometres, its longitude seen from the
// Earth's, and Jupiter's or Saturn's elements with their series' perturbation applied. The
// tables' longitudes above are made of these, to the last bit.
struct HeliocentricVector {
  double x = 0, y = 0, z = 0;
};
HeliocentricVector heliocentric_vector(const OrbitElements& elements);
double geocentric_longitude(const HeliocentricVector& planet, const HeliocentricVector& earth);
OrbitElements perturbed_by_series(OrbitElements elements, const ElementPerturbation& perturbation);
OuterLongitudes compute_outer_planets(double centuries_1900);

}  // namespace zenqaro
