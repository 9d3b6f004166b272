// The traditional rulerships shared by the dignity table and the reception lists: sign,
// exaltation, triplicity, term and face rulers of a longitude, in the chart's point numbers
// (1 Sun, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn, 10 Moon).
#pragma once

#include <string_view>

#include "control/chart_state.h"

namespace zenqaro {

// Sign of a longitude, 1 = Aries .. 12 = Pisces. A longitude of 360 (the representation error
// of a reduction) is 0 Aries.
int sign_number(double longitude);
// Ruler of a sign.
int sign_ruler(int sign);
// Exaltation ruler of a sign; 0 for Gemini, Leo, Scorpio, Sagittarius and Aquarius.
int exaltation_ruler(int sign);
// Triplicity ruler of a sign by day or by night.
int triplicity_ruler(int sign, bool day_chart);
// Ruler of the term that holds the longitude (lower bound inclusive).
int term_ruler(double longitude);
// Ruler of the ten-degree face that holds the longitude (lower bound inclusive).
int face_ruler(double longitude);
// Degrees within the sign: the longitude reduced by 30 while it is 30 or more.
double degree_in_sign(double longitude);

}  // namespace zenqaro
