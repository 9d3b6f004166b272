// Antiscia: each point's mirror image across the Cancer-Capricorn axis (the antiscion) and the
// point opposite it (the contrantiscion).
#pragma once

#include "report/aspects.h"
#include "report/report.h"

namespace zenqaro {

// The sign that mirrors sign s (1..12) across the solstice axis: Aries-Virgo, Taurus-Leo,
// Gemini-Cancer, Libra-Pisces, Scorpio-Aquarius, Sagittarius-Capricorn.
int mirror_sign(int sign);

// The antiscion of a longitude, 0 <= result < 360.
double antiscion(double longitude);
// The point opposite the antiscion, 0 <= result < 360.
double contrantiscion(double longitude);

// folded_separation (the separation folded into 0..180) comes with the aspect finder.

// The antiscia and contrantiscia of the points, and the points that stand on another's.
void write_antiscia(Report& report);

}  // namespace zenqaro
