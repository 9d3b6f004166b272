// Pictures for live displays: the 4:3 size, the resampling that keeps thin lines, and the sixel
// encoding, read back by a small decoder and compared pixel by pixel.
#include "platform/display/display_sixel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/display/display_picture.h"
#include "platform/graphics/graphics_screen.h"

namespace zenqaro {
namespace {

// What a sixel terminal would paint: the raster size, the colour registers defined, and each
// pixel's register (-1 where nothing was painted).
struct DecodedSixel {
  // The size stays zero until the raster attributes are read, so pixels painted before them are
  // reported as outside the raster.
  int width = 0, height = 0;
  std::vector<std::array<int, 3>> registers = std::vector<std::array<int, 3>>(256, {-1, -1, -1});
  std::vector<int> pixels;
  int at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Leaves i on the first character that is not a digit, so the caller has to step over the
// separator itself. Without a digit it returns 0 and does not move.
int read_number(const std::string& s, size_t& i) {
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return v;
}

// Walks the stream once, keeping the current column, the top row of the current band and the
// selected colour. Errors are recorded as test failures and the walk goes on, so one run can
// report several.
DecodedSixel decode_sixel(const std::string& s) {
  DecodedSixel d;
  EXPECT_EQ(s.rfind("\x1bP", 0), 0u) << "a device control string";
  size_t i = s.find('q');
  const size_t end = s.rfind("\x1b\\");
  EXPECT_NE(i, std::string::npos);
  EXPECT_EQ(end, s.size() - 2) << "ended by the string terminator";
  ++i;
  int x = 0, y = 0, colour = 0;
  auto paint = [&](char ch, int count) {
    // A sixel character is 63, the code of ?, plus six bits for six pixels one below the other,
    // the lowest bit on top: @ is 1 and paints the top row, ~ is 63 and paints all six.
    const int bits = ch - '?';
    // x moves on for unset bits too, so ? skips a column without painting it.
    for (int k = 0; k < count; ++k, ++x)
      for (int r = 0; r < 6; ++r)
        if ((bits >> r) & 1) {
          if (x >= d.width || y + r >= d.height) {
            ADD_FAILURE() << "pixel outside the raster at " << x << "," << y + r;
            continue;
          }
          d.pixels[static_cast<size_t>((y + r) * d.width + x)] = colour;
        }
  };
  while (i < end) {
    const char c = s[i];
    // The four numbers after the quote are the two parts of the pixel's aspect ratio, then width
    // and height. Each lone ++i steps over the quote or a semicolon.
    if (c == '"') {
      ++i;
      const int pan = read_number(s, i);
      ++i;
      const int pad = read_number(s, i);
      ++i;
      d.width = read_number(s, i);
      ++i;
      d.height = read_number(s, i);
      EXPECT_EQ(pan, 1);
      EXPECT_EQ(pad, 1) << "square pixels";
      d.pixels.assign(static_cast<size_t>(d.width * d.height), -1);
    } else if (c == '#') {
      ++i;
      colour = read_number(s, i);
      // A number alone selects a register. One followed by a semicolon defines the register as
      // well, and the colour stays selected either way.
      if (i < end && s[i] == ';') {
        ++i;
        EXPECT_EQ(read_number(s, i), 2) << "colours given as RGB percentages";
        for (int k = 0; k < 3; ++k) {
          ++i;
          d.registers[static_cast<size_t>(colour)][static_cast<size_t>(k)] = read_number(s, i);
        }
      }
    } else if (c == '!') {
      ++i;
      const int count = read_number(s, i);
      // A repeat count goes with the one character after it: !12~ paints twelve columns, six
      // pixels high.
      paint(s[i++], count);
    } else if (c == '$') {
      // $ goes back to the first column of the same band, so that another colour can be laid over
      // it; - moves on to the band six rows further down.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      y += 6;
      ++i;
    } else if (c >= '?' && c <= '~') {
      paint(c, 1);
      ++i;
    } else {
      ADD_FAILURE() << "unexpected byte " << int(c) << " at " << i;
      ++i;
    }
  }
  return d;
}

// Encodes, decodes and compares both the pixels and the colour registers. The size is asserted
// first, because the loops index the decoded pixels with the picture's own measures.
void expect_decodes_to(const DisplayPicture& p) {
  const DecodedSixel d = decode_sixel(encode_sixel(p));
  ASSERT_EQ(d.width, p.width);
  ASSERT_EQ(d.height, p.height);
  int wrong = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (d.at(x, y) != p.pixel(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << d.at(x, y) << ", not " << p.pixel(x, y);
  EXPECT_EQ(wrong, 0);
  for (int c = 0; c < (p.colour ? 16 : 2); ++c) {
    const PaletteColour rgb = picture_colour(p, c);
    const auto& reg = d.registers[static_cast<size_t>(c)];
    // Registers hold whole percentages and one percent is 2.55 steps of 255, so 2.6 allows for
    // rounding to a neighbouring percent.
    EXPECT_NEAR(reg[0] * 255 / 100.0, rgb.red, 2.6) << "register " << c;
    EXPECT_NEAR(reg[1] * 255 / 100.0, rgb.green, 2.6) << "register " << c;
    EXPECT_NEAR(reg[2] * 255 / 100.0, rgb.blue, 2.6) << "register " << c;
  }
}

// Builds a repeatable picture: the same seed gives the same pixels, so a failure can be run again.
// The unsigned arithmetic wraps by definition.
DisplayPicture noise(int width, int height, bool colour, unsigned seed) {
  DisplayPicture p;
  p.width = width;
  p.height = height;
  p.colour = colour;
  for (int i = 0; i < width * height; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Runs of a colour as well as single pixels, so that both encodings are met.
    const int c = static_cast<int>((seed >> 16) % 23);
    p.pixels.push_back(static_cast<uint8_t>(c >= 16 ? 0 : (colour ? c : c & 1)));
  }
  return p;
}

struct NoiseCase {
  const char* name;
  int width, height;
  bool colour;
};

class SixelOfNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(SixelOfNoise, DecodesToTheSamePixels) {
  const NoiseCase& c = GetParam();
  expect_decodes_to(noise(c.width, c.height, c.colour, 7u + static_cast<unsigned>(c.width)));
}

// A band is six rows high, so the heights matter: 6 fills one band exactly, 7 leaves a single row
// for the second, 1 is less than a band, and 481 is 80 bands and one row.
INSTANTIATE_TEST_SUITE_P(Pictures, SixelOfNoise,
                         ::testing::Values(NoiseCase{"OneRow", 40, 1, true}, NoiseCase{"OneColumn", 1, 13, true},
                                           NoiseCase{"SixRows", 33, 6, true}, NoiseCase{"SevenRows", 17, 7, true},
                                           NoiseCase{"TwoColours", 61, 29, false},
                                           NoiseCase{"Large", 643, 481, true}),
                         [](const ::testing::TestParamInfo<NoiseCase>& info) { return std::string(info.param.name); });

class SixelOfScreen : public ::testing::TestWithParam<graphics_testing::ScreenCase> {};

TEST_P(SixelOfScreen, TheWheelsRingsDecodeToThePictureAndRunsKeepItSmall) {
  const auto& c = GetParam();
  GraphicsScreen screen(c.mode);
  // The area is as high as it is wide, so the width sets the limit: a screen 640 wide becomes 640
  // by 480.
  const DisplayPicture blank = picture_of(screen, four_by_three_within(screen.width(), screen.width()));
  EXPECT_LT(encode_sixel(blank).size(), 3000u) << "a black picture is runs only";
  // The radii are 20, 50, 80, 110 and 140; each leaves 5 when divided by 15, so each ring is drawn
  // in colour 6.
  for (int r = 20; r < 170; r += 30) screen.circle(c.centre_x, c.centre_y, r, 1 + r % 15);
  screen.draw("TA=30 U150 TA=120 U150");
  const DisplayPicture picture = picture_of(screen, four_by_three_within(screen.width(), screen.width()));
  expect_decodes_to(picture);
  // The bound is one byte for four pixels, 76800 bytes at 640 by 480. Writing each column out
  // singly in each colour's pass would cost far more than runs do.
  EXPECT_LT(encode_sixel(picture).size(), static_cast<size_t>(picture.width * picture.height) / 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, SixelOfScreen, ::testing::ValuesIn(graphics_testing::kScreens),
                         graphics_testing::case_name<graphics_testing::ScreenCase>);

struct FitCase {
  const char* name;
  int area_width, area_height;
  PictureSize expected;
};

class FourByThree : public ::testing::TestWithParam<FitCase> {};

TEST_P(FourByThree, IsTheLargestThatFits) {
  EXPECT_EQ(four_by_three_within(GetParam().area_width, GetParam().area_height), GetParam().expected);
}

// The expected sizes are whole multiples of 4 by 3. For 800 by 500 the width allows 200 and the
// height 166, so the result is 664 by 498 and not 667 by 500. An area too small for one multiple
// still gets 4 by 3, larger than the area itself.
INSTANTIATE_TEST_SUITE_P(Areas, FourByThree,
                         ::testing::Values(FitCase{"Xterm10x20", 800, 500, {664, 498}},
                                           FitCase{"WideDesktop", 1920, 1080, {1440, 1080}},
                                           FitCase{"TallNarrow", 640, 2000, {640, 480}},
                                           FitCase{"Tiny", 3, 2, {4, 3}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(DisplayPictureOfScreen, AtTheScreensOwnSizeIsItsPixels) {
  GraphicsScreen screen(GraphicsMode::kColour640x350);
  screen.circle(319, 174, 100, 12);
  screen.plot(3, 4, 9);
  const DisplayPicture p = picture_of(screen, {640, 350});
  // With equal sizes nothing is resampled, so each pixel must come through unchanged.
  EXPECT_TRUE(std::equal(p.pixels.begin(), p.pixels.end(), screen.pixels().begin(), screen.pixels().end()));
}

TEST(DisplayPictureOfScreen, StretchedTo4By3EveryRowOfTheScreenIsSeen) {
  GraphicsScreen screen(GraphicsMode::kColour640x350);
  // Row y has its pixel in column y, so a column seen in the result stands for a row of the
  // screen. The colours run from 1 to 15 and never match the background 0.
  for (int y = 0; y < 350; ++y) screen.plot(y, y, 1 + y % 15);  // a diagonal, one pixel a row
  const DisplayPicture p = picture_of(screen, {640, 480});
  std::vector<bool> seen(350);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (p.pixel(x, y) != 0) seen[static_cast<size_t>(x)] = true;
  for (int x = 0; x < 350; ++x) EXPECT_TRUE(seen[static_cast<size_t>(x)]) << "the diagonal's row " << x;
  // 100 * 480 / 350 is 137 in whole numbers, and the row after it, 138, lies well inside the
  // stretch of row 100: 138 * 350 / 480 is about 100.6. The colour is 1 + 10 = 11.
  EXPECT_EQ(p.pixel(100, 100 * 480 / 350 + 1), 1 + 100 % 15) << "row 100 comes about 1.37 times lower";
}

TEST(DisplayPictureOfScreen, ShrunkThinLinesSurviveInTheirColour) {
  GraphicsScreen screen(GraphicsMode::kColour640x350);
  // At half the width, columns 100 and 101 share column 50. Taking the even columns alone would
  // lose this line.
  for (int y = 0; y < 350; ++y) screen.plot(101, y, 14);  // one pixel wide, at an odd column
  for (int x = 0; x < 640; ++x) screen.plot(x, 7, 4);    // one pixel high, at an odd row
  const DisplayPicture p = picture_of(screen, {320, 240});
  // Starting at row 10 stays clear of the horizontal line, which would otherwise cross the column
  // being checked.
  for (int y = 10; y < 240; y += 37) EXPECT_EQ(p.pixel(50, y), 14) << y;
  // Row 7 lands at 7 * 240 / 350 = 4.8, so the line may show in row 4 or in row 5.
  for (int x = 0; x < 320; x += 41) EXPECT_TRUE(p.pixel(x, 4) == 4 || p.pixel(x, 5) == 4) << x;
  // Far from both lines the background must remain, so keeping thin lines may not spread their
  // colour.
  EXPECT_EQ(p.pixel(200, 200), 0);
}

}  // namespace
}  // namespace zenqaro
