// The drawing operations of the graphics screens, as the chartwheel uses them.
#include "platform/graphics/graphics_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "graphics_test_support.h"
#include "platform/machine/errors.h"
#include "support/error_code_printer.h"

namespace zenqaro {
namespace {

using graphics_testing::case_name;
using graphics_testing::kScreens;
using graphics_testing::ScreenCase;

// Whether the unlit pixels reachable from (x, y) by steps left, right, up and down include the
// screen's corner: an outline with a gap lets the fill out.
bool fill_escapes(const GraphicsScreen& g, int x, int y) {
  // One flag for each pixel, row by row. A start on a lit pixel returns false at once, so a caller
  // must begin on a dark one for the answer to mean anything.
  std::vector<bool> seen(static_cast<size_t>(g.width() * g.height()), false);
  std::deque<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    const auto [px, py] = todo.front();
    todo.pop_front();
    // Stepping over any edge counts as escaping. The test must come before the index is computed,
    // because px or py can be -1 or one past the last pixel here.
    if (px < 0 || py < 0 || px >= g.width() || py >= g.height()) return true;
    const size_t i = static_cast<size_t>(py * g.width() + px);
    // Pixels are marked when taken out, not when queued, so one may wait in the queue several
    // times; the later copies are dropped here. Each pixel queues its neighbours at most once,
    // which ends the loop.
    if (seen[i] || g.point(px, py) != 0) continue;
    seen[i] = true;
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return false;
}

// Looks at the 3 by 3 block around (x, y), which allows for one pixel of rounding in each
// direction, diagonals included.
bool lit_near(const GraphicsScreen& g, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (g.point(x + dx, y + dy) != 0) return true;
  return false;
}

// ---- circles ----

struct CircleCase {
  const char* name;
  GraphicsMode mode;
  // The radius r is in horizontal pixels; the vertical one follows from the shape of the screen's
  // pixels.
  int cx, cy, r;
  int vertical;  // the vertical radius the outline must reach
};
// GoogleTest finds this overload through the type's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

class GraphicsCircle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(GraphicsCircle, ReachesBothRadiiAndLooksRound) {
  const CircleCase& c = GetParam();
  GraphicsScreen g(c.mode);
  g.circle(c.cx, c.cy, c.r, 13);
  EXPECT_NE(g.point(c.cx + c.r, c.cy), 0);
  EXPECT_NE(g.point(c.cx - c.r, c.cy), 0);
  EXPECT_NE(g.point(c.cx, c.cy - c.vertical), 0);
  EXPECT_NE(g.point(c.cx, c.cy + c.vertical), 0);
  // One pixel beyond the radius must be dark, so the outline is neither too wide nor too tall. For
  // Colour238 the pixel above the top is at y = -1, where point() gives 0.
  EXPECT_EQ(g.point(c.cx + c.r + 1, c.cy), 0);
  EXPECT_EQ(g.point(c.cx, c.cy - c.vertical - 1), 0);
  // OutlineIsClosed starts its fill at the centre and relies on this pixel being dark.
  EXPECT_EQ(g.point(c.cx, c.cy), 0);
  // Drawing a circle leaves the current position at its centre, not on the outline.
  EXPECT_EQ(g.x(), c.cx);
  EXPECT_EQ(g.y(), c.cy);
  // Every lit pixel lies on the ellipse, within a pixel.
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      if (g.point(x, y) == 0) continue;
      // Scaled by both radii, a point on the ellipse has distance 1 from the centre. The
      // difference from 1, times r, is the error in horizontal pixels.
      const double u = (x - c.cx) / double(c.r), v = (y - c.cy) / double(c.vertical);
      const double off = std::abs(std::sqrt(u * u + v * v) - 1.0) * c.r;
      // The bound amounts to one and a half rows. For Colour216 it is 1.5 * 216 / 158, about 2.05:
      // at the top, one row too far gives 1.37 and passes, two rows give 2.73 and fail.
      ASSERT_LT(off, 1.5 * c.r / c.vertical) << x << "," << y;
    }
}

TEST_P(GraphicsCircle, OutlineIsClosed) {
  const CircleCase& c = GetParam();
  GraphicsScreen g(c.mode);
  g.circle(c.cx, c.cy, c.r, 10);
  // The fill steps only sideways, up and down, so an outline whose pixels touch just at their
  // corners still counts as closed.
  EXPECT_FALSE(fill_escapes(g, c.cx, c.cy));
}

// Vertical radius r * (4/3) * height / width, rounded (216 on 640x350: exactly 157.5 -> 158).
INSTANTIATE_TEST_SUITE_P(
    Rings, GraphicsCircle,
    ::testing::Values(CircleCase{"Colour216", GraphicsMode::kColour640x350, 319, 174, 216, 158},
                      CircleCase{"Colour69", GraphicsMode::kColour640x350, 319, 174, 69, 50},
                      CircleCase{"Colour238", GraphicsMode::kColour640x350, 319, 174, 238, 174},
                      CircleCase{"Mono268", GraphicsMode::kMono720x348, 359, 174, 268, 173},
                      CircleCase{"Mono75", GraphicsMode::kMono720x348, 359, 174, 75, 48},
                      CircleCase{"TwoColour238", GraphicsMode::kTwoColour640x200, 319, 99, 238, 99},
                      CircleCase{"TwoColour69", GraphicsMode::kTwoColour640x200, 319, 99, 69, 29},
                      CircleCase{"Small", GraphicsMode::kColour640x350, 20, 20, 3, 2}),
    case_name<CircleCase>);

TEST(GraphicsCircleColour, OneColourScreensLightEveryColourAsOne) {
  GraphicsScreen mono(GraphicsMode::kMono720x348);
  mono.circle(359, 174, 100, 12);
  // The rightmost pixel of the ring, 359 + 100. Colour 12 is stored as 1 on this screen.
  EXPECT_EQ(mono.point(459, 174), 1);
  GraphicsScreen colour(GraphicsMode::kColour640x350);
  // 28 is 16 + 12; without the 16 the pixel reads back as 12.
  colour.circle(319, 174, 100, 28);  // the blinking bit is dropped
  EXPECT_EQ(colour.point(419, 174), 12);
}

TEST(GraphicsCircleColour, NegativeRadiusIsAnIllegalFunctionCall) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  try {
    g.circle(10, 10, -1, 1);
    // Reached only if no error came; FAIL() records the failure and leaves the test.
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
  }
}

// ---- turtle draw strings ----

TEST(GraphicsDraw, SpokeAtNinetyDegreesRunsFromTheInnerRingLeftwards) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  g.set_colour(14);
  g.move_to(319, 174);
  // The turn stays in force for the draw calls that follow. At 90 degrees "up" points left.
  g.draw("TA=90");
  // Lengths count in vertical pixels, so a sideways move is stretched by 640 * 3 / (350 * 4),
  // about 1.371: 51 units become 69.9, rounded to 70.
  g.draw("BU51");
  EXPECT_EQ(g.x(), 319 - 70);  // the inner ring of radius 70
  EXPECT_EQ(g.y(), 174);
  // 106 units become 145 pixels, so the spoke covers x = 249 down to 104, both ends lit.
  g.draw("NU106");
  EXPECT_EQ(g.x(), 319 - 70);  // N comes back
  for (int x = 104; x <= 249; ++x) ASSERT_EQ(g.point(x, 174), 14) << x;
  EXPECT_EQ(g.point(103, 174), 0);
  EXPECT_EQ(g.point(250, 174), 0);  // B moved without drawing
}

TEST(GraphicsDraw, SpokeAtZeroGoesStraightUp) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  g.set_colour(14);
  g.move_to(319, 174);
  g.draw("TA=0 BU51;NU106");  // several commands in one string
  // Straight up nothing is stretched: 174 - 51 = 123 is the start and 123 - 106 = 17 the end.
  for (int y = 17; y <= 123; ++y) ASSERT_EQ(g.point(319, y), 14) << y;
  EXPECT_EQ(g.point(319, 124), 0);
  EXPECT_EQ(g.point(319, 16), 0);
  // The neighbouring columns stay dark: the line is one pixel wide.
  EXPECT_EQ(g.point(318, 60), 0);
  EXPECT_EQ(g.point(320, 60), 0);
}

struct SpokeCase {
  const char* name;
  GraphicsMode mode;
  // The ring radii are in horizontal pixels, as circle() takes them, while the draw strings count
  // vertical ones. On 640x350 the inner 70 matches 51 units, and the outer 216 (157.5) matches 51
  // + 106 = 157.
  int cx, cy, inner, outer;
  const char *skip, *spoke;
};
void PrintTo(const SpokeCase& c, std::ostream* os) { *os << c.name; }

class GraphicsSpokes : public ::testing::TestWithParam<SpokeCase> {};

// At every one of the wheel's angles the spoke begins on the inner ring and ends on the outer.
TEST_P(GraphicsSpokes, RunFromRingToRingAtEveryAngle) {
  const SpokeCase& c = GetParam();
  // Each ring has a screen of its own, so lit_near() below can only find pixels of that ring and
  // not of the spoke or the other ring.
  GraphicsScreen inner(c.mode), outer(c.mode);
  inner.circle(c.cx, c.cy, c.inner, 9);
  outer.circle(c.cx, c.cy, c.outer, 13);
  // Both 0 and 360 are drawn, so the largest turn of the wheel has to be accepted as well.
  for (int a = 0; a <= 360; a += 30) {
    GraphicsScreen g(c.mode);
    g.move_to(c.cx, c.cy);
    g.draw("TA=" + std::to_string(a));
    g.draw(c.skip);
    // Kept before the spoke is drawn: the skip string moves without drawing and ends where the
    // spoke starts.
    const int sx = g.x(), sy = g.y();
    EXPECT_TRUE(lit_near(inner, sx, sy)) << "angle " << a << " starts at " << sx << "," << sy;
    g.draw(c.spoke);
    // The far end: the lit pixel of the spoke farthest from the centre.
    int ex = sx, ey = sy;
    // The N prefix brings the position back to the start, so the far end has to be searched for in
    // the pixels. If nothing were drawn, (ex, ey) would stay at the start and miss the outer ring.
    double far = 0;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x)
        if (g.point(x, y) != 0 && std::hypot(x - c.cx, y - c.cy) > far) {
          far = std::hypot(x - c.cx, y - c.cy);
          ex = x;
          ey = y;
        }
    EXPECT_TRUE(lit_near(outer, ex, ey)) << "angle " << a << " ends at " << ex << "," << ey;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, GraphicsSpokes,
    ::testing::Values(SpokeCase{"Colour640x350", GraphicsMode::kColour640x350, 319, 174, 70, 216, "BU51", "NU106"},
                      SpokeCase{"Mono720x348", GraphicsMode::kMono720x348, 359, 174, 76, 244, "BU49", "NU108"},
                      SpokeCase{"TwoColour640x200", GraphicsMode::kTwoColour640x200, 319, 99, 69, 213, "BU29",
                                "NU60"}),
    case_name<SpokeCase>);

TEST(GraphicsDraw, MovesPrefixesAndColourCommands) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  g.move_to(100, 100);
  // Traced: R3 goes to (104, 100), BD2 to (104, 102) without drawing, NL2 draws 3 pixels to (101,
  // 102) and returns, and M+1,-1 ends at (105, 101). The signed M counts plain pixels and is not
  // stretched.
  g.draw("TA0 C4 R3 BD2 NL2 C2 M+1,-1");
  // R is stretched sideways by 1 / aspect: 3 units are 4 pixels.
  for (int x = 100; x <= 104; ++x) EXPECT_EQ(g.point(x, 100), 4) << x;
  EXPECT_EQ(g.point(104, 101), 0);                       // B
  EXPECT_EQ(g.point(102, 102), 4);                       // N drew left ...
  EXPECT_EQ(g.point(105, 101), 2);                       // ... and came back; M+1,-1 in colour 2
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(105, 101));
  // A C command changes the screen's current colour for good, not just within its string.
  EXPECT_EQ(g.colour(), 2);
  // Without a sign the numbers of M are a place on the screen, not a distance.
  g.draw("M10,20");
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(10, 20));
}

// The first of the pair names the test, the second is the draw string that must be refused.
class GraphicsDrawRefused : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(GraphicsDrawRefused, IsAnIllegalFunctionCall) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  try {
    g.draw(GetParam().second);
    FAIL() << GetParam().second;
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
  }
}

// GoogleTest needs unique test names without spaces or punctuation, so the strings themselves
// could not serve as names.
INSTANTIATE_TEST_SUITE_P(Strings, GraphicsDrawRefused,
                         ::testing::Values(std::make_pair("UnknownCommand", "X5"),
                                           std::make_pair("AngleOutOfRange", "TA=400"),
                                           std::make_pair("TurnWithoutNumber", "TA="),
                                           std::make_pair("TWithoutA", "T90"),
                                           std::make_pair("MoveWithoutY", "M10"),
                                           std::make_pair("QuarterTurnOutOfRange", "A4")),
                         [](const auto& info) { return std::string(info.param.first); });

// ---- image blocks ----

// The colour SUN and the one-colour square as the glyph data holds them.
const std::vector<int16_t> kColourSun = {
    9, 9, 0, 0, 0, 0, 0, 30, 0, 30, 0, 33, 0, 33, 0, -32704, 0, -32704, 0, -32692, 0, -32692,
    0, -32692, 0, -32692, 0, -32704, 0, -32704, 0, 33, 0, 33, 0, 30, 0, 30, 0};
// Filled up with zeros to 39 words, the same size as the colour record.
const std::vector<int16_t> kMonoSquare = {9, 9, 0, 0, -32641, -32671, -32671, -32671, -32671, -32641, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(GraphicsImage, ColourRecordRowThreeHasPixelsOneAndEightInColourTen) {
  // Checks the typed-in data first, so a lost word is not mistaken for a fault in the decoding.
  ASSERT_EQ(kColourSun.size(), 39u);
  const auto image = GraphicsScreen::image_from_record(kColourSun, true);
  EXPECT_EQ(image.width, 9);
  EXPECT_EQ(image.height, 9);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(image.pixel(x, 3), x == 1 || x == 8 ? 10 : 0) << x;
  // Row 4, 099: pixels 1, 4, 5 and 8.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(image.pixel(x, 4), (x == 1 || x == 4 || x == 5 || x == 8) ? 10 : 0) << x;
  // Row 0 is blank throughout; the replace test below needs its pixel (0, 0) to be blank.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(image.pixel(x, 0), 0);
}

TEST(GraphicsImage, OneColourRecordIsLitOne) {
  ASSERT_EQ(kMonoSquare.size(), 39u);
  const auto image = GraphicsScreen::image_from_record(kMonoSquare, false);
  // Picture rows from top to bottom, so they are indexed [y][x] while pixel() takes x first.
  const char* rows[] = {"000000000", "000000000", "011111111", "011000011", "011000011",
                        "011000011", "011000011", "011111111", "000000000"};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(image.pixel(x, y), rows[y][x] - '0') << x << "," << y;
}

TEST(GraphicsImage, ShortOrBadRecordsAreIllegalFunctionCalls) {
  // 30 of the 39 words: the header still asks for the whole block, so the record must be refused
  // and not read beyond its end.
  const std::vector<int16_t> short_record(kColourSun.begin(), kColourSun.begin() + 30);
  std::vector<int16_t> no_width_words = kMonoSquare;
  no_width_words[0] = 0;
  // Both addresses in the loop's list must have the same type, pointer to const vector, for it to
  // be deduced; this reference adds the const.
  const std::vector<int16_t>& no_width = no_width_words;
  for (const auto* words : {&short_record, &no_width}) {
    try {
      GraphicsScreen::image_from_record(*words, true);
      FAIL();
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
    }
  }
}

TEST(GraphicsImage, ReplaceSetsTheWholeBlockAndXorTwiceRestores) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  const auto sun = GraphicsScreen::image_from_record(kColourSun, true);
  g.plot(100, 100, 4);  // under the block's blank pixel (0, 0)
  g.plot(101, 103, 4);  // under a lit pixel (1, 3)
  // plot() has moved the position to (101, 103). Setting it to (7, 7) lets the last check show
  // that put() leaves it alone.
  g.move_to(7, 7);
  g.put(100, 100, sun, GraphicsScreen::PutMode::kXor);
  EXPECT_EQ(g.point(100, 100), 4);
  // 4 XOR 10 is 14; the second XOR with 10 gives 4 again.
  EXPECT_EQ(g.point(101, 103), 4 ^ 10);
  EXPECT_EQ(g.point(108, 103), 10);
  g.put(100, 100, sun, GraphicsScreen::PutMode::kXor);
  EXPECT_EQ(g.point(101, 103), 4);
  EXPECT_EQ(g.point(108, 103), 0);
  g.put(100, 100, sun, GraphicsScreen::PutMode::kReplace);
  // Replacing writes the blank pixels too, so the 4 that XOR kept is gone.
  EXPECT_EQ(g.point(100, 100), 0);
  EXPECT_EQ(g.point(101, 103), 10);
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(7, 7));
}

TEST(GraphicsImage, OneColourScreenLightsColoursAsOneAndClipsAtTheEdges) {
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  const auto sun = GraphicsScreen::image_from_record(kColourSun, true);
  // Only columns 0 to 3 and rows 0 to 3 of this block are on the screen; of the next one, only
  // column 8 and rows 3 to 8.
  g.put(636, 196, sun, GraphicsScreen::PutMode::kReplace);  // hangs over the corner
  g.put(-8, -3, sun, GraphicsScreen::PutMode::kReplace);
  EXPECT_EQ(g.point(637, 199), 1);  // pixel (1, 3)
  EXPECT_EQ(g.point(0, 0), 1);      // pixel (8, 3)
  int lit = 0;
  // The sum counts pixels only because a lit one is stored as 1 here; a pixel kept as 10 would
  // spoil the total.
  for (uint8_t p : g.pixels()) lit += p;
  EXPECT_EQ(lit, 7);  // rows 1 to 3 of the first (one pixel each), rows 3 to 6 of the second
}

// ---- positions ----

TEST(GraphicsPosition, ClearCentresAndMoveErasesThePixelItLandsOn) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  g.plot(5, 6, 9);
  g.plot(50, 60, 9);
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(50, 60));
  g.move_to(5, 6);
  EXPECT_EQ(g.point(5, 6), 0);
  // Relative to (5, 6), where the last move ended: 5 + 45 = 50 and 6 + 54 = 60, the second plotted
  // pixel.
  g.move_by(45, 54);
  EXPECT_EQ(g.point(50, 60), 0);
  g.plot(-5, 400, 9);  // outside: ignored, but it is the position
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(-5, 400));
  EXPECT_EQ(g.point(-5, 400), 0);
  g.clear();
  // Half of 640 and of 350. The circles above use 319 and 174, one less each way.
  EXPECT_EQ(std::make_pair(g.x(), g.y()), std::make_pair(320, 175));
}

// ---- display memory of the 720x348 adapter ----

TEST(GraphicsDisplayMemory, LinesLieInFourBanks) {
  GraphicsScreen g(GraphicsMode::kMono720x348);
  // A line takes 720 / 8 = 90 bytes. Line y lies in bank y % 4, each bank 8192 bytes long, at 90 *
  // (y / 4) + x / 8, and the leftmost of eight pixels is the highest bit.
  g.plot(0, 0, 1);
  g.plot(1, 1, 7);
  g.plot(8, 4, 1);
  g.plot(719, 347, 1);
  EXPECT_EQ(g.display_memory(0), 0x80);
  EXPECT_EQ(g.display_memory(8192), 0x40);
  EXPECT_EQ(g.display_memory(90 + 1), 0x80);
  EXPECT_EQ(g.display_memory(3 * 8192 + 90 * 86 + 89), 0x01);
  int nonzero = 0;
  // Goes through all four banks, 4 * 8192 bytes: the four plots must light four bytes and no
  // others.
  for (int a = 0; a < 32768; ++a) nonzero += g.display_memory(a) != 0;
  EXPECT_EQ(nonzero, 4);
  // Addresses on either side of the memory read as 0 and raise no error.
  EXPECT_EQ(g.display_memory(-1), 0);
  EXPECT_EQ(g.display_memory(32768), 0);
}

TEST(GraphicsDisplayMemory, OtherScreensHaveNone) {
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  // With a pixel lit, the 0 below shows that this screen has no such memory, not merely that it is
  // blank.
  g.plot(0, 0, 1);
  EXPECT_EQ(g.display_memory(0), 0);
}

}  // namespace
}  // namespace zenqaro
