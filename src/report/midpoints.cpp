// The midpoints of the thirteen points, four to a line, then the aspects to midpoints. This is
// the last part of the printed output: it ends with a page eject and closes the channel.
#include "report/midpoints.h"

#include <array>
#include <cmath>

#include "control/basic_math.h"
#include "report/antiscia.h"

namespace zenqaro {

namespace {

// M(i, j) for i < j, points numbered as in the chart.
using MidpointTable = std::array<std::array<double, kPointSlots>, kPointSlots - 1>;

void clear_console_unless_disk(Report& report) {
  if (!report.route.to_disk()) report.screen.clear_screen();
}

void write_pair(Report& report, int i, int j) {
  report.out.write(midpoint_code(report.chart, i, false));
  report.out.write("/");
  report.out.write(midpoint_code(report.chart, j, true));
}

// Fills only the cells with i below j where both points take part; the rest stay 0. The aspects
// pass walks the pairs with the same tests, so a change to one loop must be made in the other, or
// an unfilled cell would pass for a midpoint at 0 degrees.
MidpointTable write_midpoint_list(Report& report) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  MidpointTable m{};

  clear_console_unless_disk(report);
  report.colour(YELLOW);
  out.end_line();
  out.tab(35);
  out.write_line("MIDPOINTS");
  report.colour(LIGHT_CYAN);
  out.end_line();

  int k = 0;
  // The midheaven is the last point and has no partner after it, so i stops at the ascendant and
  // the table needs no row for it.
  for (int i = SUN; i <= ASCENDANT_POINT; ++i) {
    if (!takes_part_in_midpoints(i)) continue;
    for (int j = i + 1; j <= MIDHEAVEN_POINT; ++j) {
      if (!takes_part_in_midpoints(j)) continue;
      m[i][j] = nearer_midpoint(chart.point_longitude[i], chart.point_longitude[j]);
      // Columns 1, 21, 41 and 61 as k runs from 0 to 3.
      out.tab(k * 20 + 1);
      write_pair(report, i, j);
      out.write(" =");
      report.write_position(m[i][j]);
      // Thirteen points give 78 pairs: nineteen full lines and two entries over, so the last line
      // stays open until the next end_line.
      if (++k == 4) {
        out.end_line();
        k = 0;
      }
    }
  }
  return m;
}

void write_aspects_to_midpoints(Report& report, const MidpointTable& m) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;

  out.end_line();
  out.end_line();
  report.colour(YELLOW);
  out.tab(30);
  out.write_line("ASPECTS TO MIDPOINTS");
  out.end_line();

  for (int q = SUN; q <= MIDHEAVEN_POINT; ++q) {
    if (!takes_part_in_midpoints(q)) continue;
    for (int i = SUN; i <= ASCENDANT_POINT; ++i) {
      // A point is not tested against the midpoint of a pair it belongs to.
      if (!takes_part_in_midpoints(i) || i == q) continue;
      for (int j = i + 1; j <= MIDHEAVEN_POINT; ++j) {
        if (!takes_part_in_midpoints(j) || j == q) continue;
        const auto aspect = aspect_to_midpoint(chart.point_longitude[q], m[i][j]);
        if (!aspect) continue;
        report.colour(aspect->aspect_slot == 2 ? LIGHT_GREEN : LIGHT_RED);
        out.tab(1);
        out.write(chart.point_name(q));
        out.write(" ");
        out.write(chart.aspect_name(aspect->aspect_slot));
        out.write(" ");
        write_pair(report, i, j);
        out.tab(30);
        out.write_picture("##.#", aspect->orb);
        out.write_line(" DEG.");
      }
    }
  }
}

}  // namespace

bool takes_part_in_midpoints(int point) {
  return point >= SUN && point <= MIDHEAVEN_POINT && point != SOUTH_NODE &&
         point != PART_OF_FORTUNE;
}

double nearer_midpoint(double a, double b) {
  // For 350 and 20 the mean is 185, more than 90 from both, so it moves to 365 and then to 5. With
  // both longitudes below 360 the sum stays under 540, and one subtraction is enough.
  double m = (a + b) / 2;
  if (std::fabs(m - b) > 90 || std::fabs(m - a) > 90) m += 180;
  if (m >= 360) m -= 360;
  return m;
}

std::string midpoint_code(const ChartState& chart, int point, bool second) {
  if (point == NORTH_NODE) return "NN ";
  if (point == MIDHEAVEN_POINT && second) return "MC ";
  return std::string(chart.point_name(point).substr(0, 3));
}

std::optional<MidpointAspect> aspect_to_midpoint(double longitude, double midpoint) {
  const double s = folded_separation(longitude, midpoint);
  // The orb is the distance from 180, rounded by adding half a tenth and cutting: 179.3 gives 0.7,
  // then 0.75, then 7 tenths.
  if (s >= 179) return MidpointAspect{6, INT((std::fabs(s - 180) + sp(0.05)) * 10) / 10};
  if (s <= 1) return MidpointAspect{2, INT((s + sp(0.05)) * 10) / 10};
  return std::nullopt;
}

void write_midpoints_open(Report& report) {
  const MidpointTable m = write_midpoint_list(report);
  // The console is cleared next, so without this pause the list would vanish before it could be
  // read.
  report.pause();
  clear_console_unless_disk(report);

  write_aspects_to_midpoints(report, m);

  report.pause();
  report.write_page_eject();
}

void write_midpoints(Report& report) {
  write_midpoints_open(report);
  report.out.close();
}

}  // namespace zenqaro
