// Pluto's heliocentric position from a trigonometric series in the mean longitudes of
// Jupiter, Saturn and Pluto (equinox 1950).
#pragma once

namespace zenqaro {

struct HeliocentricPosition {
  double l;  // longitude, degrees
  double b;  // latitude, degrees
  double r;  // radius vector, astronomical units
};

HeliocentricPosition pluto_series(double T);

}  // namespace zenqaro
