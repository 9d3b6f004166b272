// The speed and position-to-the-Sun cells of a planet's row in the dignity table, with the
// daily motion on paper, and the accidental dignities they give.
#pragma once

#include <string_view>

#include "report/report.h"

namespace zenqaro {

// Degrees moved in one day, the short way round (a point crossing 0 Aries keeps its motion).
double daily_motion(double longitude, double next_day_longitude);

// "STATION", "FAST", "AVG." or "SLOW" for planet p (Sun, Moon, Mercury .. Saturn).
std::string_view speed_class(int planet, double motion);

// True when the planet stands up to 180 degrees behind the Sun in the zodiac (rises before it).
bool oriental_of_sun(double sun_longitude, double longitude);

// Writes the cells from column 61 to the end of the line and adds their points.
void write_motion_cells(Report& report, int planet);

}  // namespace zenqaro
