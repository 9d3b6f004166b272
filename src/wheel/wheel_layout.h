// Where the chartwheel puts everything on each of the three graphics screens: the centre, the
// rings and spokes, the house numbers, the cusp labels' anchors, the slots of the points in
// their houses and the limits of the aspect columns.
#pragma once

#include <string_view>
#include <vector>

#include "control/chart_state.h"
#include "control/slots.h"
#include "platform/machine/colours.h"

namespace zenqaro {

enum class WheelScreen { kColour640x350, kMono720x348, kTwoColour640x200 };

struct Pixel {
  int x = 0, y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct Ring {
  int radius;
  Colour colour;
};

struct WheelLayout {
  WheelScreen screen;
  int width, height;
  Pixel centre;
  std::vector<Ring> inner_rings;
  std::string_view spoke_move, spoke_draw;  // turtle commands: up to the inner ring, then to the outer
  std::vector<Ring> outer_rings;
  Slots<Pixel, 13> house_number;            // houses 1..12
  Slots<std::vector<Pixel>, 13> cusp_anchors;  // house_cusp slots 1..12
  // The slot table as the layout data holds it: per house its slots, then one extra pair,
  // read as the slot after the last slot of house 12.
  int slots_per_house;
  std::vector<Pixel> slot_table;
  Pixel preview_start;     // the glyph preview while the images are loaded
  int crowd_limit;         // more points than this in a house crowd out the outer planets and nodes
  int aspect_points;       // rows and columns of the aspect lists
  int aspect_limit;        // lines are drawn while the total is at most this
  int column_lines;        // a column is full after this many lines
  int row_break;           // after a row, a column with this many lines or more is left
  Pixel left_column, right_column;
  bool two_colour;         // the 640x200 screen and its skipped rows and columns

  // The slot at flat index i (house h, slot s: (h-1)*slots_per_house + s), or nothing past the
  // table's end.
  const Pixel* slot(int house, int slot) const;
};

const WheelLayout& wheel_layout(WheelScreen screen);
// The screen of an adapter with graphics (the 640x350 one for an adapter without).
WheelScreen wheel_screen_for(AdapterMode adapter_mode);

}  // namespace zenqaro
