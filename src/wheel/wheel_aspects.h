// The two columns of aspect glyphs down the chartwheel's left and right edges: each line is the
// row point's glyph, the aspect's glyph and the column point's glyph.
#pragma once

#include "control/chart_state.h"
#include "report/aspects.h"
#include "wheel/wheel_layout.h"

namespace zenqaro {

// Receives the aspect lists as the wheel draws them: pen moves (each a plot in the background
// colour, as every move of the wheel is) and lines at the pen.
class AspectPen {
 public:
  virtual ~AspectPen() = default;
  virtual void move_to(Pixel at) = 0;
  virtual void move_by(int dx, int dy) = 0;
  // Draws the line's three glyphs at the pen, then moves the pen to the next line's start.
  virtual void line(int row_point, int aspect, int column_point, int colour) = 0;
};

// The colour of an aspect's line: yellow conjunction, light green trine or sextile, light red
// square or opposition.
int aspect_colour(int aspect);

// Lists the aspects, row point by row point:
//  - each pair of planets once in the lower planet's row; the Moon's pairs in the Moon's row; the
//    nodes, the Part of Fortune, the ascendant and the midheaven take every column;
//  - at most aspect_limit + 1 lines in all (a row that finds the limit reached is skipped whole
//    and writes no empty line; a row cut short writes its empty line);
//  - on the 640x200 screen rows 7, 8, 9, 11, 12 and columns 11, 12 are left out;
//  - a column is full after column_lines lines, and a row ending at row_break lines or more
//    moves on to the top of the right column.
void list_wheel_aspects(const ChartState& chart, const WheelLayout& layout, AspectPen& pen);

}  // namespace zenqaro
