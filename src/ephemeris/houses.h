// The angles (obliquity, midheaven, ascendant) and the twelve house cusps in the Placidus,
// Koch and Regiomontanus systems.
#pragma once

#include <array>
#include <optional>

#include "control/chart_state.h"
#include "control/slots.h"

namespace zenqaro {

// Obliquity of the ecliptic in radians for a time in Julian centuries from 1900.
double obliquity_of(double centuries_1900);
// Midheaven and ascendant in degrees, 0..360; ramc, obliquity and latitude in radians.
double midheaven_of(double ramc, double obliquity);
double ascendant_of(double ramc, double obliquity, double latitude);

// Cusps in natural house order: slot h (1..12) is the cusp of house h, degrees 0..360.
using HouseCircle = Slots<double, 13>;

HouseCircle regiomontanus_cusps(double ramc, double obliquity, double latitude);
// Empty where the system is undefined (beyond the polar circles for this RAMC).
std::optional<HouseCircle> koch_cusps(double ramc, double obliquity, double latitude);
// `most_rounds` receives the most semi-arc rounds any of the four intermediate cusps took.
std::optional<HouseCircle> placidus_cusps(double ramc, double obliquity, double latitude,
                                          double ascendant, double midheaven,
                                          int* most_rounds = nullptr);

// The chart steps of the angles (obliquity, midheaven, ascendant) and of the house cusps in
// the chart's house system. compute_house_cusps returns true when the chosen system (Placidus
// or Koch) is undefined at the chart's latitude and Regiomontanus houses were used instead.
void compute_angles(ChartState& chart);
bool compute_house_cusps(ChartState& chart);

}  // namespace zenqaro
