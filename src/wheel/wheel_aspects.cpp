#include "wheel/wheel_aspects.h"

#include "control/basic_math.h"
#include "platform/machine/colours.h"

namespace zenqaro {

int aspect_colour(int aspect) {
  switch (aspect) {
    case CONJUNCTION: return YELLOW;
    case SEXTILE_ASPECT:
    case TRINE_ASPECT: return LIGHT_GREEN;
    default: return LIGHT_RED;
  }
}

namespace {

// Rows 7, 8, 9 (Uranus, Neptune, Pluto) and 11, 12 (the nodes) have no room on the small screen.
bool row_left_out(const WheelLayout& layout, int r) {
  return layout.two_colour && ((r >= URANUS && r <= PLUTO) || r == NORTH_NODE || r == SOUTH_NODE);
}

// Each pair of planets once; the Moon's pairs in the Moon's row; rows 11 to 15 take every column.
bool column_left_out(const WheelLayout& layout, int r, int q) {
  if (q == r) return true;
  if (q > MOON && r < NORTH_NODE) return true;
  if (r != MOON && r < NORTH_NODE && (q < r || q == MOON)) return true;
  return layout.two_colour && (q == NORTH_NODE || q == SOUTH_NODE);
}

}  // namespace

void list_wheel_aspects(const ChartState& chart, const WheelLayout& layout, AspectPen& pen) {
  pen.move_to(layout.left_column);
  int lines_in_column = 0;
  int total = 0;
  for (int r = 1; r <= layout.aspect_points; ++r) {
    if (row_left_out(layout, r) || total > layout.aspect_limit) continue;
    for (int q = 1; q <= layout.aspect_points; ++q) {
      if (total > layout.aspect_limit) break;
      if (column_left_out(layout, r, q)) continue;
      const double sep = folded_separation(chart.point_longitude[r], chart.point_longitude[q]);
      const AspectFound found = find_aspect(chart, r, q, sep);
      if (found.aspect == NO_ASPECT) continue;
      pen.line(r, found.aspect, q, aspect_colour(found.aspect));
      ++total;
      if (++lines_in_column == layout.column_lines) {
        lines_in_column = 0;
        pen.move_to(layout.right_column);
      }
    }
    // The row's empty line; a column holding many lines goes on at the right column's top.
    pen.move_by(0, 10);
    ++lines_in_column;
    if (lines_in_column != 1 && lines_in_column >= layout.row_break) {
      lines_in_column = 0;
      pen.move_to(layout.right_column);
    }
  }
}

}  // namespace zenqaro
