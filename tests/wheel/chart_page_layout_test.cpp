// The chart page's layout over generated charts and crowded ones made by hand: no two inks
// overlap, no ink lies over a line or a circle, the points of a house keep their zodiacal
// order, and every point and cusp is on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/basic_math.h"
#include "control/options.h"
#include "report/aspects.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"
#include "sweep/generated_charts.h"
#include "wheel/page_layout.h"
#include "wheel_chart.h"

namespace zenqaro {
namespace {

using testing::GeneratedChart;
using testing::WheelChart;

// Inks may touch; they must not overlap by more than this (points).
constexpr double kTolerance = 0.05;

using Quad = std::vector<PageCorner>;

// The sign tells on which side of the line from o through a the point b lies, and zero means the
// three are in one line; the size is twice the triangle's area. For o (0, 0), a (1, 0), b (0, 1)
// it is 1 * 1 - 0 * 0 = 1. Callers use the sign alone.
double cross(PageCorner o, PageCorner a, PageCorner b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The separating-axis test for two convex quadrilaterals: they overlap unless some edge's
// normal separates them by more than -kTolerance.
bool quads_overlap(const Quad& a, const Quad& b) {
  // Edges of both shapes are tried, because the axis that separates two convex shapes may be a
  // normal of either one.
  for (const Quad* q : {&a, &b}) {
    for (size_t i = 0; i < q->size(); ++i) {
      const PageCorner p0 = (*q)[i], p1 = (*q)[(i + 1) % q->size()];
      // The edge turned by a right angle, which is the axis both shapes are projected on.
      const double nx = p1.y - p0.y, ny = p0.x - p1.x;
      const double length = std::hypot(nx, ny);
      // Two equal corners give an edge without direction; dividing by its length would turn the
      // projections into NaN.
      if (length == 0) continue;
      double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
      for (const PageCorner& c : a) {
        // Dividing by the length puts the projection in points, so that kTolerance is a true
        // distance whatever the length of the edge.
        const double v = (c.x * nx + c.y * ny) / length;
        amin = std::min(amin, v), amax = std::max(amax, v);
      }
      for (const PageCorner& c : b) {
        const double v = (c.x * nx + c.y * ny) / length;
        bmin = std::min(bmin, v), bmax = std::max(bmax, v);
      }
      // One separating axis settles it. If a ends at 10 and b begins at 9.96, then 10 <= 10.01 and
      // they count as apart; if b begins at 9.9, then 10 > 9.95 and this axis does not separate
      // them.
      if (amax <= bmin + kTolerance || bmax <= amin + kTolerance) return false;
    }
  }
  return true;
}

// Projects p on the line through a and b and holds the foot within the segment, so beyond an end
// the distance is to that end. For p (5, 3) and a segment from (0, 0) to (4, 0), t is 20 / 16,
// held to 1, and the result is hypot(1, 3), about 3.16. A segment of no length counts as the point
// a.
double point_segment_distance(PageCorner p, PageCorner a, PageCorner b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A point is inside a convex shape when it lies on one side of all its edges. Either winding of
// the corners will do, since only a mixture of signs means outside; a point on an edge gives zero
// there and counts as inside.
bool inside(const Quad& q, PageCorner p) {
  bool positive = false, negative = false;
  for (size_t i = 0; i < q.size(); ++i) {
    const double c = cross(q[i], q[(i + 1) % q.size()], p);
    if (c > 0) positive = true;
    if (c < 0) negative = true;
  }
  return !(positive && negative);
}

// Each segment must have its ends on different sides of the other. Segments lying along one line
// give four zeros and do not count as crossing, so line_over_quad measures the distance to the
// corners as well.
bool segments_cross(PageCorner a, PageCorner b, PageCorner c, PageCorner d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A line of width w lies over the ink when it comes nearer than half its width to the ink's
// inside.
bool line_over_quad(const PageLine& line, const Quad& q) {
  const PageCorner a{line.x0, line.y0}, b{line.x1, line.y1};
  // A line wholly within the ink crosses none of its edges, so its ends are tested first.
  if (inside(q, a) || inside(q, b)) return true;
  for (size_t i = 0; i < q.size(); ++i) {
    const PageCorner c = q[i], d = q[(i + 1) % q.size()];
    if (segments_cross(a, b, c, d)) return true;
    // This catches a wide line that passes a corner without crossing an edge. At a width of 1 a
    // corner nearer than 0.45 to the middle of the line is a fault; at a width of 0.1 or less the
    // limit is not above zero and the crossing tests alone decide.
    if (point_segment_distance(c, a, b) < line.width / 2 - kTolerance) return true;
  }
  return false;
}

// A circle lies over the ink when its radius falls between the ink's nearest and farthest
// distances from the centre.
bool circle_over_quad(double cx, double cy, double r, double width, const Quad& q) {
  const PageCorner centre{cx, cy};
  // With the centre inside the ink the nearest distance is zero, although the edges themselves are
  // farther off.
  double nearest = inside(q, centre) ? 0 : 1e300, farthest = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    // The nearest place may be in the middle of an edge, so whole segments are measured; the
    // farthest place of a straight-sided shape is one of its corners.
    nearest = std::min(nearest, point_segment_distance(centre, q[i], q[(i + 1) % q.size()]));
    farthest = std::max(farthest, std::hypot(q[i].x - cx, q[i].y - cy));
  }
  const double half = width / 2 - kTolerance;
  // The ring must reach past the nearest distance and begin before the farthest. With r 100 and
  // width 1, ink ending at 99.5 is clear because 99.55 is not less than 99.5, while ink ending at
  // 99.6 is a fault.
  return nearest < r + half && r - half < farthest;
}

// Several items may share a text, so the kind, as its number in the enum, and the point go with it
// to tell them apart in a failure message.
std::string name_of(const PageItem& item) {
  return "\"" + item.text + "\" (kind " + std::to_string(static_cast<int>(item.kind)) + ", point " +
         std::to_string(item.point) + ")";
}

// Every fault of the layout, one line each.
std::vector<std::string> layout_faults(const ChartState& chart, const ChartPageLayout& page) {
  std::vector<std::string> faults;
  std::vector<Quad> quads;
  // The corners are worked out once and kept at the same index as their item, which the loops
  // below rely on.
  for (const PageItem& item : page.items) quads.push_back(item_corners(item));

  for (size_t i = 0; i < page.items.size(); ++i) {
    // Starting after i compares each pair once and no item with itself.
    for (size_t j = i + 1; j < page.items.size(); ++j)
      if (quads_overlap(quads[i], quads[j]))
        faults.push_back(name_of(page.items[i]) + " overlaps " + name_of(page.items[j]));
    for (const PageLine& line : page.lines)
      if (line_over_quad(line, quads[i])) faults.push_back(name_of(page.items[i]) + " lies over a line");
    for (const PageCircle& c : page.circles)
      if (circle_over_quad(c.cx, c.cy, c.r, c.width, quads[i]))
        faults.push_back(name_of(page.items[i]) + " lies over a circle");
    for (const PageArc& arc : page.arcs) {
      // The arc as short lines.
      constexpr int kSteps = 24;
      for (int k = 0; k < kSteps; ++k) {
        // Arc angles are in degrees and the cosine and sine need radians. An arc of 30 degrees
        // becomes 24 chords of 1.25 degrees, near enough to the curve for the line test to stand
        // for it.
        const double a0 = (arc.a0 + (arc.a1 - arc.a0) * k / kSteps) * PI / 180;
        const double a1 = (arc.a0 + (arc.a1 - arc.a0) * (k + 1) / kSteps) * PI / 180;
        // The sine is subtracted because y grows down the sheet while the angles run
        // counter-clockwise.
        const PageLine piece{arc.cx + arc.r * std::cos(a0), arc.cy - arc.r * std::sin(a0),
                             arc.cx + arc.r * std::cos(a1), arc.cy - arc.r * std::sin(a1), arc.width, 0};
        if (line_over_quad(piece, quads[i])) {
          faults.push_back(name_of(page.items[i]) + " lies over an arc");
          // One fault is enough for an item and an arc; neighbouring pieces would repeat it.
          break;
        }
      }
    }
    // Each corner is judged by itself, so one item may add several faults. A corner exactly on the
    // sheet's edge is allowed.
    for (const PageCorner& c : quads[i])
      if (c.x < 0 || c.y < 0 || c.x > page.width || c.y > page.height)
        faults.push_back(name_of(page.items[i]) + " is off the sheet");
  }

  // Each point and cusp once, each point in its house's sector.
  for (int p = SUN; p <= PART_OF_FORTUNE; ++p) {
    const auto count = [&](PageItemKind kind) {
      return std::count_if(page.items.begin(), page.items.end(),
                           [&](const PageItem& item) { return item.kind == kind && item.point == p; });
    };
    // Asking for exactly one finds a point drawn twice as well as one left out.
    if (count(PageItemKind::kPointGlyph) != 1 || count(PageItemKind::kPointLabel) != 1)
      faults.push_back("point " + std::to_string(p) + " is not on the wheel once");
    const int h = page.house[p];
    // The 1st house starts at 180 degrees and the rest follow counter-clockwise. The angles are
    // not brought back below 360: the 12th house runs from 510 to 540, and shown_angle must use
    // the same scale.
    const double start = 180.0 + 30 * (h - 1);
    // Both bounds are strict, so a point may not stand on a cusp line. The negated form also
    // reports an angle that is NaN.
    if (!(page.shown_angle[p] > start && page.shown_angle[p] < start + 30))
      faults.push_back("point " + std::to_string(p) + " is outside its house " + std::to_string(h));
  }
  for (int h = 1; h <= 12; ++h) {
    // For a cusp label, the item's point field holds the house number.
    if (std::count_if(page.items.begin(), page.items.end(), [&](const PageItem& item) {
          return item.kind == PageItemKind::kCuspLabel && item.point == h;
        }) != 1)
      faults.push_back("cusp " + std::to_string(h) + " has no label");
  }

  // Zodiacal order in each house: counter-clockwise by the distance from the house's cusp.
  for (int p = SUN; p <= PART_OF_FORTUNE; ++p) {
    // Both orders of a pair come up, so testing the case where p is the earlier one covers them
    // all.
    for (int q = SUN; q <= PART_OF_FORTUNE; ++q) {
      if (p == q || page.house[p] != page.house[q]) continue;
      const double cusp = chart.house_cusp[slot_of_house(page.house[p])];
      // Distances from the cusp keep their order across 0 Aries, where longitudes do not. With the
      // cusp at 345, points at 359.9 and 0.1 are 14.9 and 15.1 into the house.
      const double into_p = mod_360(chart.point_longitude[p] - cusp);
      const double into_q = mod_360(chart.point_longitude[q] - cusp);
      // Points at the same longitude have equal distances, so they may stand in either order.
      if (into_p < into_q && !(page.shown_angle[p] < page.shown_angle[q]))
        faults.push_back("points " + std::to_string(p) + " and " + std::to_string(q) +
                         " are out of zodiacal order");
    }
  }
  return faults;
}

// Feeds the generated replies to the real entry dialog and casts the chart from what it took. The
// fixed clock keeps a seed's chart the same on every run.
ChartState chart_of(const GeneratedChart& generated) {
  std::istringstream input(generated.replies);
  TextScreen screen;
  StreamFrontEnd front_end(input, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock{TimeOfDay{14, 45, 0}};
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  // The options must be in place before the dialog runs. For a chart with presets the replies
  // leave out zone, longitude, latitude and houses, so without them the dialog would wait for
  // lines that are not there.
  for (int n = 1; n < kOptionSlots; ++n) chart.options[n] = generated.options[n];
  run_chart_entry(chart, screen, keys, clock);
  cast_chart(chart);
  return chart;
}

// A chart made by hand: equal houses from the ascendant, every point at its longitude in the
// house that holds it.
struct HandChart {
  WheelChart made;
  // Sets the cusps and the ascendant first, since at() works out a point's house from the
  // ascendant. The 2nd cusp of a chart rising at 345 comes to 375, brought back to 15.
  explicit HandChart(double ascendant) {
    for (int h = 1; h <= 12; ++h)
      made.chart.house_cusp[slot_of_house(h)] = mod_360(ascendant + 30 * (h - 1));
    made.chart.point_longitude[ASCENDANT_POINT] = ascendant;
    // In equal houses the 10th cusp lies 9 * 30 = 270 degrees past the ascendant, and the
    // midheaven is put there.
    made.chart.point_longitude[MIDHEAVEN_POINT] = mod_360(ascendant + 270);
    made.chart.date_text = "02 SEP 1990";
    made.chart.question_text = "Where is the ring?";
  }
  HandChart& at(int point, double longitude, bool retrograde = false) {
    const double asc = made.chart.point_longitude[ASCENDANT_POINT];
    // Whole thirties past the ascendant give the house, counted from 1. With the ascendant at 15,
    // longitude 42 is 27 degrees on and in the 1st house; 46 is 31 degrees on and in the 2nd.
    made.at(point, mod_360(longitude), static_cast<int>(mod_360(longitude - asc) / 30) + 1);
    // The marks are indexed from 0 and the points from 1. A mark is set here but not cleared, so
    // placing a point again without the flag leaves its R.
    if (retrograde) made.chart.retrograde_marks[static_cast<size_t>(point - 1)] = 'R';
    return *this;
  }
  const ChartState& chart() const { return made.chart; }
};

// The name labels a failure and is also what a test finds the chart by, so it must stay unique and
// agree with the tests that ask for it.
struct Crowded {
  const char* name;
  HandChart chart;
};

std::vector<Crowded> crowded_charts() {
  std::vector<Crowded> charts;
  {
    HandChart c(0);  // six planets in Aries, all in the 1st house
    c.at(SUN, 10).at(MERCURY, 11.5, true).at(VENUS, 12).at(MARS, 12.2).at(JUPITER, 14, true).at(SATURN, 15);
    c.at(MOON, 100).at(URANUS, 200).at(NEPTUNE, 250).at(PLUTO, 300).at(NORTH_NODE, 40).at(SOUTH_NODE, 220);
    c.at(PART_OF_FORTUNE, 130);
    charts.push_back({"six planets in one sign", c});
  }
  {
    HandChart c(15);  // a stellium across the 2nd cusp at 15 Taurus
    // The cusp is at 45. Counting the two points set last, five stand before it and five after it,
    // and the closest pair across it, 44.9 and 45.1, must end up in different sectors.
    c.at(SUN, 42).at(MERCURY, 43, true).at(VENUS, 44).at(MARS, 44.5).at(JUPITER, 45.5).at(SATURN, 46);
    c.at(MOON, 47).at(URANUS, 48).at(NEPTUNE, 160).at(PLUTO, 161).at(NORTH_NODE, 44.9).at(SOUTH_NODE, 224.9);
    c.at(PART_OF_FORTUNE, 45.1);
    charts.push_back({"a stellium across a cusp", c});
  }
  {
    HandChart c(180);  // twelve points in the 1st house (the south node opposite them)
    const int points[] = {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON, NORTH_NODE,
                          PART_OF_FORTUNE};
    double at = 181;
    // The longitude is raised before it is used, so the points run from 183.3 to 181 + 12 * 2.3 =
    // 208.6, inside the house that ends at 210. A step of 2.5 would put the last one at 211, in
    // the 2nd house.
    for (int p : points) c.at(p, at += 2.3, p == MARS || p == SATURN || p == PLUTO);
    // This reads the north node's longitude, so it must come after the loop that places it.
    c.at(SOUTH_NODE, mod_360(c.chart().point_longitude[NORTH_NODE] + 180));
    charts.push_back({"twelve points in one house", c});
  }
  {
    HandChart c(90);  // five points at one longitude
    // The five equal longitudes leave their order free, but the Part of Fortune at 99.99 must
    // still stand before them all.
    c.at(SUN, 100).at(MERCURY, 100).at(VENUS, 100).at(MARS, 100).at(JUPITER, 100).at(SATURN, 300);
    c.at(MOON, 10).at(URANUS, 200).at(NEPTUNE, 250).at(PLUTO, 30).at(NORTH_NODE, 60).at(SOUTH_NODE, 240);
    c.at(PART_OF_FORTUNE, 99.99);
    charts.push_back({"five points at one longitude", c});
  }
  {
    HandChart c(345);  // a 1st house across 0 Aries
    c.at(SUN, 350).at(MERCURY, 355).at(VENUS, 359.9).at(MARS, 0.1).at(JUPITER, 5).at(SATURN, 10);
    // 14.9 lies 29.9 degrees into a house that starts at 345, so the Moon is still in the 1st,
    // just short of its end; the Part of Fortune at 345.05 stands just past its start.
    c.at(MOON, 14.9).at(URANUS, 200).at(NEPTUNE, 250).at(PLUTO, 130).at(NORTH_NODE, 60).at(SOUTH_NODE, 240);
    c.at(PART_OF_FORTUNE, 345.05);
    charts.push_back({"a house across 0 Aries", c});
  }
  {
    HandChart c(0);  // a question that fills two lines and more
    c.made.chart.question_text = std::string(
        "Will the house on the hill that we saw on Sunday afternoon be sold to us before the end of "
        "the year, and at the price we offered to the agent, or should we look for another one "
        "nearer the town where my sister lives with her children?");
    // No house holds more than two points here, which is why the test of the point scale takes
    // this chart as its uncrowded one.
    c.at(SUN, 20).at(MERCURY, 50).at(VENUS, 80).at(MARS, 110).at(JUPITER, 140).at(SATURN, 170);
    c.at(MOON, 200).at(URANUS, 230).at(NEPTUNE, 260).at(PLUTO, 290).at(NORTH_NODE, 320).at(SOUTH_NODE, 140);
    c.at(PART_OF_FORTUNE, 350);
    charts.push_back({"a long question", c});
  }
  return charts;
}

class ChartPageLayoutTest : public ::testing::Test {
 protected:
  PageFonts fonts;
};

TEST_F(ChartPageLayoutTest, CrowdedChartsHaveNothingOverlappingAndKeepZodiacalOrder) {
  for (const PagePaper& paper : {a4_page_paper(), letter_page_paper()}) {
    for (const Crowded& c : crowded_charts()) {
      const ChartPageLayout page = lay_out_chart_page(c.chart.chart(), paper, {}, fonts);
      const std::vector<std::string> faults = layout_faults(c.chart.chart(), page);
      // The message is put together only when the expectation fails, so front() is not called on
      // an empty list; the later faults are guarded by the size.
      EXPECT_TRUE(faults.empty()) << c.name << " on " << paper.name << ": " << faults.size()
                                  << " faults, the first: " << faults.front() << (faults.size() > 1 ? "; " + faults[1] : "") << (faults.size() > 5 ? "; " + faults[5] : "");
    }
  }
}

TEST_F(ChartPageLayoutTest, AHouseOfTwelvePointsSetsThePointsSmallerButKeepsThemAll) {
  const std::vector<Crowded> charts = crowded_charts();
  // The name must match one of the charts, because the result of the search is used without a
  // check. The reference points into charts, which has to outlive it.
  const auto chart_named = [&](std::string_view name) -> const ChartState& {
    return std::find_if(charts.begin(), charts.end(), [&](const Crowded& c) { return c.name == name; })
        ->chart.chart();
  };
  const ChartPageLayout spread_out = lay_out_chart_page(chart_named("a long question"), letter_page_paper(), {}, fonts);
  const ChartPageLayout crowded =
      lay_out_chart_page(chart_named("twelve points in one house"), letter_page_paper(), {}, fonts);
  EXPECT_EQ(spread_out.point_scale, 1);
  EXPECT_LT(crowded.point_scale, 1);
  // The lower bound keeps the layout from passing by shrinking the points to almost nothing.
  EXPECT_GT(crowded.point_scale, 0.3);
}

TEST_F(ChartPageLayoutTest, GeneratedChartsHaveNothingOverlappingAndStayOnTheSheet) {
  // The paper turns on the seed modulo 2 and the place on the seed modulo 3, while the generator
  // uses modulo 3 for the house system and modulo 4 for the presets. The pattern repeats every 12
  // seeds, so 120 seeds go through it ten times.
  for (uint64_t seed = 0; seed < 120; ++seed) {
    const GeneratedChart generated = testing::generated_chart(seed);
    const ChartState chart = chart_of(generated);
    const PagePaper paper = seed % 2 ? a4_page_paper() : letter_page_paper();
    // A place's name may be long enough to take two lines.
    const std::string place = seed % 3 ? "Springfield, Illinois"
                                       : "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, "
                                         "Isle of Anglesey, Wales, United Kingdom of Great Britain and "
                                         "Northern Ireland";
    const ChartPageLayout page = lay_out_chart_page(chart, paper, {place}, fonts);
    const std::vector<std::string> faults = layout_faults(chart, page);
    // The first bad seed ends the test; its description holds the seed and the replies needed to
    // make the chart again.
    ASSERT_TRUE(faults.empty()) << generated.describe() << " on " << paper.name << ": " << faults.size()
                                << " faults, the first: " << faults.front();
  }
}

TEST(ChartPageText, PointsSignsAndAspectsAreTheFacesSymbols) {
  // 225.37 is 15.37 degrees past 210, where Scorpio begins, and 0.37 * 60 = 22.2 gives 22 minutes.
  EXPECT_EQ(degree_sign_minutes(225.37, false), "15°♏22′");
  EXPECT_EQ(degree_sign_minutes(0.0, true), "0°♈00′ ℞");
  EXPECT_EQ(point_symbol(MOON), "☽");
  EXPECT_EQ(point_symbol(PART_OF_FORTUNE), "⊗");
  EXPECT_EQ(point_symbol(MIDHEAVEN_POINT), "MC");
  EXPECT_EQ(sign_symbol(12), "♓");
  EXPECT_EQ(aspect_symbol(OPPOSITION), "☍");
  EXPECT_EQ(aspect_symbol(SEXTILE_ASPECT), "");  // drawn, not set
}

TEST(ChartPageAngles, APointStandsAtItsShareOfItsHouse) {
  HandChart c(100);  // the 1st house from 100 to 130
  c.at(SUN, 115);
  // 115 is halfway from 100 to 130, so the angle is halfway through the first sector: 180 + 15.
  EXPECT_DOUBLE_EQ(wheel_angle_in_house(c.chart(), 115, 1), 195);
  EXPECT_DOUBLE_EQ(wheel_angle_in_house(c.chart(), 100, 1), 180);
  // Across 0 Aries: the 9th house runs from 340 to 10.
  EXPECT_DOUBLE_EQ(wheel_angle_in_house(c.chart(), 355, 9), 180 + 240 + 15);
  // A placement with an allowance puts a point outside its cusps: it stands at the nearer one.
  EXPECT_DOUBLE_EQ(wheel_angle_in_house(c.chart(), 98, 1), 180);
  // 133 is past the cusp at 130, so it is held at the sector's end, 180 + 30.
  EXPECT_DOUBLE_EQ(wheel_angle_in_house(c.chart(), 133, 1), 210);
}

}  // namespace
}  // namespace zenqaro
