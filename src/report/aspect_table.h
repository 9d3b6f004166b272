// The aspect table of the report's conditions and aspects: every pair of points within orb of a major aspect, with
// the orb, applying or separating, partile, sinister or dexter, and the strength points of
// exact aspects of the benefics, the malefics and the nodes.
#pragma once

#include <string>

#include "report/report.h"

namespace zenqaro {

// The motion and side words of a row point r against a column point q, written only when r
// counts as the faster of the two: "app" or "sep", then "partile" or ", sin, " / ", dex, ".
// `delta` is lambda(r) - lambda(q), `deviation` the aspect's deviation from exact.
std::string motion_words(const ChartState& chart, int r, int q, int aspect, double delta,
                         double deviation);

// The points that an exact aspect of row point r gives to the column point (0 when none).
double exact_aspect_points(int r, int aspect);

// True when the table has a cell for row point r and column point q (1..14): a planet's row
// takes the other planets and the Moon, a later point's every other point; the rows of Uranus,
// Neptune and Pluto only the points after their own, the Moon left out.
bool aspect_table_takes(int r, int q);

// Rows 1..14 with their aspects; on the console the pauses before rows 4, 10 and 14.
void write_aspect_table(Report& report);

}  // namespace zenqaro
