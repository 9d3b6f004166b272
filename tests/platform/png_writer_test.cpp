// Graphics screens written as PNG files: the palette, reading them back, and never overwriting.
#include "platform/graphics/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics_test_support.h"
#include "platform/machine/errors.h"
#include "support/error_code_printer.h"

namespace zenqaro {
namespace {

using graphics_testing::case_name;
using graphics_testing::kScreens;
using graphics_testing::ScreenCase;
using graphics_testing::TempFolder;

// Returns an empty string when the file can't be opened, because the iterator on a failed stream
// is at its end from the start, so a missing file shows up as a failed comparison or decode.
// Binary mode keeps the bytes unchanged.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG file read back by libpng as RGB.
struct Decoded {
  // The colormap size and the indexed flag describe the file as stored, not the RGB pixels below.
  int width = 0, height = 0, colormap_entries = 0;
  bool indexed = false;
  // Rows from the top down, three bytes a pixel, with no padding between rows.
  std::vector<uint8_t> rgb;
  // Packs a pixel as 0xRRGGBB so it compares directly with a colour literal. There is no range
  // check, so x and y must lie inside the image. In a 640-wide image (2, 1) starts at byte 3 *
  // (640 + 2) = 1926.
  uint32_t at(int x, int y) const {
    const size_t i = 3 * static_cast<size_t>(y * width + x);
    return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
  }
};

// Uses libpng's simplified API in two stages: the first reads the header and reports the stored
// format, the second converts the pixels. The checks are EXPECT because the ASSERT macros only
// work in functions that return void.
Decoded decode(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
  Decoded d;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  // The format and palette size must be taken here, before the next assignment to format replaces
  // what the header said.
  d.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  d.colormap_entries = static_cast<int>(image.colormap_entries);
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE works from the format field, so it must follow the switch to RGB. A 640x350
  // screen needs 3 * 640 * 350 = 672000 bytes.
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) << image.message;
  png_image_free(&image);
  return d;
}

TEST(GraphicsPng, ColourScreenIsIndexedInTheSixteenColours) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  // Each colour lands in the column of its own number, so the top row reads back as the palette in
  // order.
  for (int c = 0; c < 16; ++c) g.plot(c, 0, c);
  TempFolder folder;
  const Decoded d = decode(read_file(save_screen_png(g, folder.path(), "wheel")));
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 350);
  EXPECT_TRUE(d.indexed);
  EXPECT_EQ(d.colormap_entries, 16);
  // Bits 1, 2 and 4 add 0xAA of blue, green and red, and bit 8 adds 0x55 to all three: 13 = 8 + 4
  // + 1 gives 0xFF55FF. Colour 6 is the exception, with its green halved to 0x55 to make brown.
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(d.at(c, 0), expected[c]) << "colour " << c;
  EXPECT_EQ(d.at(639, 349), 0u);
}

class GraphicsPngScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GraphicsPngScreens, HasTheScreensSizeAndShowsLitPixels) {
  const ScreenCase& s = GetParam();
  GraphicsScreen g(s.mode);
  g.circle(s.centre_x, s.centre_y, 60, 13);
  // The very last pixel is lit so that a dropped final row or column would be noticed.
  g.plot(g.width() - 1, g.height() - 1, 9);
  const Decoded d = decode([&] {
    const auto bytes = encode_screen_png(g);
    return std::string(bytes.begin(), bytes.end());
  }());
  // The sizes are asserted, not just expected, because the pixel reads below index by them.
  ASSERT_EQ(d.width, g.width());
  ASSERT_EQ(d.height, g.height());
  const uint32_t lit = g.is_colour() ? 0xFF55FF : 0xFFFFFF;  // light magenta, or white
  EXPECT_EQ(d.at(s.centre_x + 60, s.centre_y), lit);
  // The circle is an outline, so its centre stays dark.
  EXPECT_EQ(d.at(s.centre_x, s.centre_y), 0u);
  EXPECT_EQ(d.at(g.width() - 1, g.height() - 1), g.is_colour() ? 0x5555FFu : 0xFFFFFFu);
  // Compares lit against unlit only, since a two-colour screen doesn't keep the plotted colour
  // number.
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      ASSERT_EQ(d.at(x, y) != 0, g.point(x, y) != 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Screens, GraphicsPngScreens, ::testing::ValuesIn(kScreens), case_name<ScreenCase>);

TEST(GraphicsPng, TakesTheNextFreeNameAndLeavesExistingFilesAlone) {
  TempFolder folder;
  // Names 1 and 3 are taken, which leaves a gap: the first save must fill 2 and the second must
  // step over 3 to reach 4.
  std::ofstream(folder.file("wheel-0001.png")) << "someone's picture";
  std::ofstream(folder.file("wheel-0003.png")) << "another";
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  EXPECT_EQ(save_screen_png(g, folder.path(), "wheel"), folder.file("wheel-0002.png"));
  // A folder given with a trailing slash must not produce a doubled slash in the returned path.
  EXPECT_EQ(save_screen_png(g, folder.path() + "/", "wheel"), folder.file("wheel-0004.png"));
  EXPECT_EQ(read_file(folder.file("wheel-0001.png")), "someone's picture");
  EXPECT_EQ(read_file(folder.file("wheel-0003.png")), "another");
  // The PNG signature has the letters PNG in its second to fourth bytes.
  EXPECT_EQ(read_file(folder.file("wheel-0002.png")).substr(1, 3), "PNG");
}

TEST(GraphicsPng, MissingFolderIsFileOrPathNotFound) {
  TempFolder folder;
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  // Caught by hand rather than with EXPECT_THROW, so that both the code and the message can be
  // examined.
  try {
    save_screen_png(g, folder.file("no-such-folder"), "wheel");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("no-such-folder/wheel-0001.png"), std::string::npos) << e.what();
  }
}

// Writes to /dev/full fail for lack of space, so following the link would make the save fail, and
// replacing it would return the first name.
TEST(GraphicsPng, ALinkUnderTheNextNameIsNeitherFollowedNorReplaced) {
  TempFolder folder;
  // A link to the device that is always full, standing under the first name.
  std::filesystem::create_symlink("/dev/full", folder.file("wheel-0001.png"));
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  // O_EXCL refuses the link itself, so the save goes on to the next name: the link is kept.
  EXPECT_EQ(save_screen_png(g, folder.path(), "wheel"), folder.file("wheel-0002.png"));
  // is_symlink looks at the link itself and not at its target, so this fails if a regular file
  // took its place.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("wheel-0001.png")));
}

}  // namespace
}  // namespace zenqaro
