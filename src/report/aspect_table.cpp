/*
 * Compares the points 1 to 14 with one another and writes a line for each aspect it lists.
 * write_row finds the aspect from the folded separation but also keeps the signed difference,
 * because motion_words needs it to tell on which side the column point stands. A pair among the
 * Sun to Saturn and the Moon turns up in both rows, but only the faster one's row carries motion
 * words. Aspects with a shown orb of zero also add to the score of the column point.
 */
#include "report/aspect_table.h"

#include <cmath>

#include "control/basic_math.h"
#include "report/aspects.h"

namespace zenqaro {

namespace {

// A minute of arc as the program holds it.
const double kMinute = sp(0.0166666);

// Apart from the special cases the lower number is the faster, so Mars (4) beats Saturn (6).
// Mercury and Venus come before the Sun, and the Moon before every other point.
bool row_is_faster(int r, int q) {
  if (r == MOON) return true;
  if ((r == MERCURY || r == VENUS) && q == SUN) return true;
  return r < q && q != MOON && !(r == SUN && (q == MERCURY || q == VENUS));
}

// Rows 1 to 10 stop at column 10, so a planet meets a node or later point only in that point's own
// row.
bool in_table(int r, int q) { return q != r && !(q > 10 && r < 11); }

// Pluto's row ends up empty: the columns below 9 and the Moon drop out here, those above 10 in
// in_table.
bool left_out_of_outer_row(int r, int q) {
  const bool outer_row = r == URANUS || r == NEPTUNE || r == PLUTO;
  return outer_row && (q == MOON || q < r);
}

}  // namespace

bool aspect_table_takes(int r, int q) { return in_table(r, q) && !left_out_of_outer_row(r, q); }

std::string motion_words(const ChartState& chart, int r, int q, int aspect, double delta,
                         double deviation) {
  if (!row_is_faster(r, q)) return {};
  const double span = std::fabs(delta);
  // q lies less than half a circle further on than r, also across 0 Aries: r at 350 and q at 80
  // give a delta of 270, so q is 90 ahead.
  const bool ahead = (delta < 0 && span < 180) || (delta > 0 && span > 180);
  const bool behind = (delta > 0 && span < 180) || (delta < 0 && span > 180);
  const bool wide = deviation > kMinute;
  const bool narrow = deviation < -kMinute;
  // A square with r at 10 and q at 102 has delta -92 and deviation 2, so it is ahead and wide, and
  // a direct r gives "app, sin, ".
  const bool closing = (ahead && wide) || (behind && narrow);
  const bool opening = (ahead && narrow) || (behind && wide);
  const bool retrograde = chart.retrograde_mark(r) == 'R';
  std::string words;
  if (closing) words = retrograde ? "sep" : "app";
  if (opening) words = retrograde ? "app" : "sep";
  // Here neither wide nor narrow holds, so words is still empty and becomes plain "partile".
  if (-kMinute <= deviation && deviation <= kMinute) {
    words += "partile";
  } else if (aspect != CONJUNCTION) {
    if (ahead) words += ", sin, ";
    else if (behind) words += ", dex, ";
  }
  return words;
}

double exact_aspect_points(int r, int aspect) {
  switch (r) {
    case VENUS:
    case JUPITER:
      switch (aspect) {
        case CONJUNCTION: return 5;
        case SEXTILE_ASPECT: return 3;
        case TRINE_ASPECT: return 4;
        default: return 0;
      }
    case MARS:
    case SATURN:
      switch (aspect) {
        case CONJUNCTION: return -5;
        case SQUARE_ASPECT: return -3;
        case OPPOSITION: return -4;
        default: return 0;
      }
    case NORTH_NODE: return aspect == CONJUNCTION ? 4 : 0;
    case SOUTH_NODE: return aspect == CONJUNCTION ? -4 : 0;
    default: return 0;
  }
}

namespace {

int aspect_colour(int aspect) {
  switch (aspect) {
    case TRINE_ASPECT:
    case SEXTILE_ASPECT: return LIGHT_GREEN;
    case SQUARE_ASPECT:
    case OPPOSITION: return LIGHT_RED;
    default: return YELLOW;
  }
}

// Writes the row of point r; returns the number of lines written.
int write_row(Report& report, int r) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  const bool paper = report.on_paper();
  int lines = 0;
  for (int q = 1; q <= 14; ++q) {
    if (!in_table(r, q)) continue;
    const double delta = chart.point_longitude[r] -
                         chart.point_longitude[q];
    const double sep = folded_separation(chart.point_longitude[r], chart.point_longitude[q]);
    report.colour(YELLOW);
    const AspectFound found = find_aspect(chart, r, q, sep);
    if (left_out_of_outer_row(r, q)) continue;
    if (found.aspect == NO_ASPECT) continue;
    report.colour(aspect_colour(found.aspect));
    out.write(chart.point_name(r));
    out.tab(paper ? 21 : 15);
    out.write(chart.aspect_name(found.aspect));
    out.write("   ");
    out.write(motion_words(chart, r, q, found.aspect, delta, found.deviation));
    out.tab(paper ? 57 : 45);
    out.write(chart.point_name(q));
    out.tab(paper ? 85 : 66);
    out.write_picture("##.#", found.shown_orb);
    out.write_line("   DEG");
    // The orb is held in tenths, so 0.0 passes and 0.1 does not.
    if (found.shown_orb <= sp(0.016))
      report.score(q, exact_aspect_points(r, found.aspect));
    report.colour(LIGHT_GREEN);
    ++lines;
  }
  return lines;
}

}  // namespace

void write_aspect_table(Report& report) {
  report.colour(report.monochrome() ? LIGHT_GREY : LIGHT_BLUE);
  for (int r = 1; r <= 14; ++r) {
    if (r == MARS || r == MOON || r == ASCENDANT_POINT) report.pause();
    if (write_row(report, r) > 0) report.out.end_line();
  }
}

}  // namespace zenqaro
