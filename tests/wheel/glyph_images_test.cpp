// The glyph images' two encodings, as the wheel's buffers read them.
#include <gtest/gtest.h>

#include <vector>

#include "control/chart_state.h"
#include "platform/graphics/graphics_screen.h"
#include "wheel/glyph_images.h"

namespace zenqaro {
namespace {

const GlyphRecord& colour_record(int i) { return glyph_data()[kColourSetStart + i]; }
const GlyphRecord& one_colour_record(int i) { return glyph_data()[kOneColourSetStart + i]; }

TEST(WheelGlyphImages, ColourSunRowThreeStandsInTheGreenAndIntensityPlanes) {
  // Row 3 of the Sun is 081h; colour 10 is green (plane 1) and intensity (plane 3).
  const GlyphRecord& sun = colour_record(point_glyph(SUN));
  EXPECT_EQ(sun[0], 9);
  EXPECT_EQ(sun[1], 9);
  EXPECT_EQ(std::vector<int16_t>(sun.begin() + 2 + 4 * 3, sun.begin() + 2 + 4 * 4),
            (std::vector<int16_t>{0, -32704, 0, -32704}));
  EXPECT_EQ(sun[38], 0);
}

TEST(WheelGlyphImages, OneColourSquareHoldsItsRowsThenZeros) {
  const GlyphRecord& square = one_colour_record(aspect_glyph(4));
  EXPECT_EQ(std::vector<int16_t>(square.begin() + 2, square.begin() + 11),
            (std::vector<int16_t>{0, 0, -32641, -32671, -32671, -32671, -32671, -32641, 0}));
  for (int w = 11; w < kGlyphWords; ++w) EXPECT_EQ(square[w], 0) << w;
}

TEST(WheelGlyphImages, BlankIsNineZeroRowsInBothSets) {
  for (int w = 2; w < kGlyphWords; ++w) {
    EXPECT_EQ(colour_record(kBlankGlyph)[w], 0) << w;
    EXPECT_EQ(one_colour_record(kBlankGlyph)[w], 0) << w;
  }
}

// Both sets decode to the same bitmap; the colour set's pixels carry the image's colour, and
// every image leaves its top row and left column blank.
TEST(WheelGlyphImages, BothSetsDecodeToOneBitmapInTheImagesColour) {
  for (int i = 0; i < kGlyphCount; ++i) {
    const auto colour = GraphicsScreen::image_from_record(colour_record(i), true);
    const auto mono = GraphicsScreen::image_from_record(one_colour_record(i), false);
    ASSERT_EQ(colour.width, 9);
    ASSERT_EQ(colour.height, 9);
    ASSERT_EQ(mono.width, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const int c = colour.pixel(x, y);
        EXPECT_EQ(c != 0, mono.pixel(x, y) != 0) << i << " at " << x << "," << y;
        if (c != 0) {
          EXPECT_EQ(c, glyph_colour(i)) << i;
        }
        if (x == 0 || y == 0) {
          EXPECT_EQ(c, 0) << i;
        }
      }
  }
}

TEST(WheelGlyphImages, IndexesFollowFromTheirUse) {
  EXPECT_EQ(point_glyph(MOON), 9);
  EXPECT_EQ(point_glyph(MIDHEAVEN_POINT), 14);
  EXPECT_EQ(sign_glyph(1), 15);
  EXPECT_EQ(sign_glyph(12), 26);
  EXPECT_EQ(digit_glyph(0), 27);
  EXPECT_EQ(aspect_glyph(2), 38);
  EXPECT_EQ(aspect_glyph(6), 42);
  // The Moon's image: row 3 is 012h, pixels 4 and 7.
  const auto moon = GraphicsScreen::image_from_record(one_colour_record(point_glyph(MOON)), false);
  std::string row3;
  for (int x = 0; x < 9; ++x) row3 += moon.pixel(x, 3) ? '#' : '.';
  EXPECT_EQ(row3, "....#..#.");
}

}  // namespace
}  // namespace zenqaro
