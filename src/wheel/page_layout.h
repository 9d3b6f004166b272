// Where everything of the chart page goes, in PDF points from the sheet's top left corner (y
// downwards): the chart's data at the top, the wheel below it (twelve equal house sectors,
// the ascendant on the left, the midheaven up, houses counter-clockwise, as the screen's wheel
// draws them), an aspect grid under the wheel.
//
// The wheel, from the centre out: the aspect lines in the innermost circle (a conjunction as a
// short arc just inside it), the house numbers in a narrow ring, the points in their house
// sectors, and each cusp's degree, sign and minutes outside the outer circle at its spoke. A
// point stands in its sector at the place of its longitude between the house's cusps; its
// symbol near the outer circle and, along its ray towards the centre, its degree, sign,
// minutes and the retrograde mark. Where a house is crowded the points are spread apart in
// their sector, in zodiacal order (counter-clockwise), so that no symbol or label touches
// another, a spoke or a circle; when a house holds more than its sector can take at the usual
// size, the points' symbols and labels are set smaller, all alike, until every house fits.
#pragma once

#include <string>
#include <vector>

#include "control/chart_state.h"
#include "wheel/page_fonts.h"
#include "wheel/page_paper.h"

namespace zenqaro {

// What an item is, for the drawing (its colour) and for the tests.
enum class PageItemKind {
  kHeader, kCuspLabel, kHouseNumber, kPointGlyph, kPointLabel, kGridPoint, kGridAspect,
  kGridOrb, kKey
};

// One text on the page, its ink centred on (x, y), turned by `angle` radians (clockwise on the
// page; 0 upright).
struct PageItem {
  PageItemKind kind;
  TextRole role;
  double scale = 1;
  std::string text;   // UTF-8
  double x = 0, y = 0;
  double angle = 0;
  double wrap_width = 0;
  TextInk ink;        // as measured
  int colour = 0;     // the screen's colour number, for the colour page
  int point = 0;      // the point (1..15) of a point's or a grid's item; the cusp's house
  int aspect = 0;     // the aspect of a grid cell (slot of aspect_names)
  // A sextile: the star is drawn (the face has none), in a square of the ink's size.
  bool sextile_star = false;
};

struct PageCorner {
  double x, y;
};
// The four corners of an item's ink, turned with it.
std::vector<PageCorner> item_corners(const PageItem& item);

// Squares and oppositions solid, trines dashed, sextiles dotted: told apart in black too.
enum class LineStyle { kSolid, kDashed, kDotted };

struct PageLine {
  double x0, y0, x1, y1;
  double width;
  int colour;
  LineStyle style = LineStyle::kSolid;
  int aspect = 0;  // an aspect line's aspect; 0 for the wheel's spokes and the grid's rules
};

struct PageCircle {
  double cx, cy, r;
  double width;
  int colour;
};

// An arc of a circle from angle a0 to a1 (degrees, counter-clockwise from the right, as the
// wheel's angles are), for a conjunction.
struct PageArc {
  double cx, cy, r, a0, a1;
  double width;
  int colour;
};

struct PageDot {
  double x, y, r;
  int colour;
};

struct WheelRadii {
  double cx = 0, cy = 0;
  double aspects = 0;  // the innermost circle, holding the aspect lines
  double houses = 0;   // the house numbers' ring lies between this circle and the one above
  double outer = 0;    // the points lie between `houses` and this; the cusps' labels outside
};

struct ChartPageLayout {
  double width = 0, height = 0;
  WheelRadii wheel;
  double point_scale = 1;  // the points' symbols and labels, against their usual size
  std::vector<PageItem> items;
  std::vector<PageLine> lines;
  std::vector<PageCircle> circles;
  std::vector<PageArc> arcs;
  std::vector<PageDot> dots;
  // Where each point 1..15 stands on the wheel (degrees), as its longitude puts it, and where
  // its symbol was spread to (the same for the ascendant and the midheaven).
  double true_angle[16] = {};
  double shown_angle[16] = {};
  int house[16] = {};
};

// What the page shows besides the chart: the place's name (UTF-8; empty: the longitude and
// latitude stand there).
struct PageText {
  std::string place_name;
};

ChartPageLayout lay_out_chart_page(const ChartState& chart, const PagePaper& paper,
                                   const PageText& text, PageFonts& fonts);

// The wheel's angle (degrees, counter-clockwise from the right) of a longitude in house h: the
// house's sector at its share of the way between the house's cusp and the next.
double wheel_angle_in_house(const ChartState& chart, double longitude, int house);
// The house (1..12) that holds point p on the page: its house of the house placement, or for
// a point without one the house whose cusps enclose its longitude.
int page_house_of(const ChartState& chart, int point);

// The UTF-8 symbol of point p (1..15: the ascendant "Asc", the midheaven "MC"), sign s
// (1..12) and aspect a (slot of aspect_names; the sextile's star is drawn, so its text is
// empty).
std::string point_symbol(int point);
std::string sign_symbol(int sign);
std::string aspect_symbol(int aspect);
// "15°♏22′", with " ℞" for a retrograde point.
std::string degree_sign_minutes(double longitude, bool retrograde);

}  // namespace zenqaro
