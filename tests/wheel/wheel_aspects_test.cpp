// The aspect columns: which pairs are listed in which row, the limits and the two columns.
#include <gtest/gtest.h>

#include <vector>

#include "wheel/wheel_aspects.h"
#include "wheel_chart.h"

namespace zenqaro {
namespace {

using testing::WheelChart;

struct Line {
  int r, a, q;
  Pixel at;
  bool operator==(const Line&) const = default;
};

// Records the lists as the wheel would draw them, following the pen.
class RecordingPen : public AspectPen {
 public:
  void move_to(Pixel at) override { pen = at; }
  void move_by(int dx, int dy) override {
    pen.x += dx, pen.y += dy;
    if (dx == 0 && dy == 10) ++empty_lines;
  }
  void line(int r, int a, int q, int) override {
    lines.push_back({r, a, q, pen});
    pen.y += 10;
  }
  Pixel pen;
  std::vector<Line> lines;
  int empty_lines = 0;
};

RecordingPen list(const ChartState& chart, WheelScreen screen) {
  RecordingPen pen;
  list_wheel_aspects(chart, wheel_layout(screen), pen);
  return pen;
}

// Points spread over the circle.
WheelChart quiet() {
  WheelChart w;
  const double at[16] = {0, 3, 17, 40, 61, 82, 103, 127, 148, 169, 193, 214, 235, 259, 280, 301};
  for (int p = 1; p <= 15; ++p) w.at(p, at[p], 1);
  return w;
}

TEST(WheelAspects, TheMoonsSquareStandsInTheMoonsRowOnly) {
  WheelChart w = quiet();
  w.chart.point_longitude[MOON] = w.chart.point_longitude[SATURN] + 90;
  const RecordingPen pen = list(w.chart, WheelScreen::kColour640x350);
  int moon_saturn = 0, saturn_moon = 0;
  for (const Line& l : pen.lines) {
    moon_saturn += l.r == MOON && l.q == SATURN && l.a == SQUARE_ASPECT;
    saturn_moon += l.r == SATURN && l.q == MOON;
  }
  EXPECT_EQ(moon_saturn, 1);
  EXPECT_EQ(saturn_moon, 0);
}

TEST(WheelAspects, EachPairOfPlanetsOnceInTheLowerPlanetsRow) {
  WheelChart w = quiet();
  w.chart.point_longitude[MARS] = 200;
  w.chart.point_longitude[SUN] = 200;  // Sun conjunct Mars
  const RecordingPen pen = list(w.chart, WheelScreen::kColour640x350);
  int sun_mars = 0, mars_sun = 0;
  for (const Line& l : pen.lines) {
    sun_mars += l.r == SUN && l.q == MARS && l.a == CONJUNCTION;
    mars_sun += l.r == MARS && l.q == SUN;
  }
  EXPECT_EQ(sun_mars, 1);
  EXPECT_EQ(mars_sun, 0);
  EXPECT_EQ(pen.lines.front().at, (Pixel{14, 14}));
}

// With every point on one degree each pair is a conjunction: far more than the columns hold.
// Worked by hand: rows 1..4 list 8, 7, 6 and 5 pairs; on the large screens the left column ends
// after row 4 (30 lines with the empty ones), the limit falls in the Moon's row (36 + 7 = 43)
// and rows 11..15 are skipped whole; on 640x200 the left column ends after row 2 (17 lines) and
// the limit falls at the end of row 4 (26).
struct LimitCase {
  const char* name;
  WheelScreen screen;
  size_t drawn;          // lines drawn: the 44th (27th) and later are not
  size_t first_right;    // index of the first line in the right column
  Pixel right_top;
  int empty_lines;       // rows not skipped whole
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class WheelAspectLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(WheelAspectLimits, LinesColumnsAndEmptyLines) {
  const LimitCase& c = GetParam();
  WheelChart w;
  for (int p = 1; p <= 15; ++p) w.at(p, 100, 1);
  const RecordingPen pen = list(w.chart, c.screen);
  ASSERT_EQ(pen.lines.size(), c.drawn);
  EXPECT_EQ(pen.lines[c.first_right - 1].at.x, 14);
  EXPECT_EQ(pen.lines[c.first_right].at, c.right_top);
  EXPECT_EQ(pen.empty_lines, c.empty_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WheelAspectLimits,
    ::testing::Values(LimitCase{"Colour640x350", WheelScreen::kColour640x350, 43, 26, {591, 14}, 10},
                      LimitCase{"Mono720x348", WheelScreen::kMono720x348, 43, 26, {667, 14}, 10},
                      LimitCase{"TwoColour640x200", WheelScreen::kTwoColour640x200, 26, 15, {591, 14}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelAspects, TheSmallScreenLeavesOutTheOuterPlanetsAndNodes) {
  WheelChart w;
  for (int p = 1; p <= 15; ++p) w.at(p, 100, 1);
  const RecordingPen pen = list(w.chart, WheelScreen::kTwoColour640x200);
  for (const Line& l : pen.lines) {
    EXPECT_TRUE(l.r < URANUS || l.r == MOON || l.r > SOUTH_NODE) << l.r;
    EXPECT_TRUE(l.q != NORTH_NODE && l.q != SOUTH_NODE) << l.q;
    EXPECT_LE(l.r, 14);  // 14 rows on this screen: no midheaven row
  }
}

}  // namespace
}  // namespace zenqaro
