// Geocentric ecliptic longitudes of the Sun and the Moon and the Moon's nodes, for a time in
// Julian centuries from JD 2415020.0.
#pragma once

namespace zenqaro {

// The Sun's longitude in degrees, not reduced: mean elements, the equation of the centre and
// the perturbations by Venus, Mars, Jupiter, Saturn and the Moon. No aberration.
double compute_sun(double T);

struct MoonPosition {
  double longitude;  // degrees, not reduced; includes the nutation in longitude
  double true_node;  // degrees, not reduced
  double mean_node;  // degrees, 0..360
};

// The Moon from 70 principal terms of the lunar longitude plus the nutation in longitude.
MoonPosition compute_moon(double T);

}  // namespace zenqaro
