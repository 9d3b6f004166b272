// The console font the characters come from, and the files the pages are written to.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "prnview/bitmap_font.h"
#include "prnview/output_names.h"
#include "prnview/page_output.h"

namespace zenqaro::prnview {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A PSF2 font of `count` 8x2 glyphs, glyph g's first row g, second row 0, with a Unicode table
// naming one character per glyph.
Bytes psf2_font(const std::vector<char32_t>& codes) {
  // The PSF2 magic, followed by seven little-endian 32-bit fields: version, header size, flags (1:
  // a Unicode table follows the glyphs), glyph count, bytes per glyph, height and width. Together
  // they take 4 + 7 * 4 = 32 bytes, the header size written below.
  Bytes font = {0x72, 0xb5, 0x4a, 0x86};
  const auto le32 = [&font](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) font.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  le32(0);
  le32(32);
  le32(1);
  le32(static_cast<std::uint32_t>(codes.size()));
  le32(2);
  le32(2);
  le32(8);
  for (std::size_t g = 0; g < codes.size(); ++g) {
    font.push_back(static_cast<std::uint8_t>(g));
    font.push_back(0);
  }
  // The table has one entry per glyph, in glyph order. Each ends with 0xFF, a byte that cannot
  // occur in UTF-8.
  for (char32_t code : codes) {
    if (code < 0x80) {
      font.push_back(static_cast<std::uint8_t>(code));
    } else {  // three-byte UTF-8 is enough for these tests
      // U+2500, for example, becomes E2 94 80.
      font.push_back(static_cast<std::uint8_t>(0xE0 | code >> 12));
      font.push_back(static_cast<std::uint8_t>(0x80 | (code >> 6 & 0x3F)));
      font.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
    font.push_back(0xFF);
  }
  return font;
}

// The glyph number (first row) that a code page 437 byte gets.
int glyph_number(const BitmapFont& font, unsigned char byte) {
  // Reads the top row with the leftmost dot as the highest bit, which undoes the fonts built here:
  // glyph 2 has the row 00000010 and gives 2 again.
  int value = 0;
  for (int col = 0; col < 8; ++col) value = value << 1 | (font.dot(byte, col, 0) ? 1 : 0);
  return value;
}

// The glyphs are numbered 0 to 3 in the order of this list, so byte 0xC4 has to go through U+2500
// to reach glyph 2. '?' is glyph 0, which is why the missing 'Z' gives 0.
TEST(ConsoleFont, CodePageBytesFindTheirCharactersThroughTheUnicodeTable) {
  const Bytes bytes = psf2_font({U'?', U'A', U'\u2500', U'\u00B0'});
  const BitmapFont font = BitmapFont::from_psf(bytes, "test");
  EXPECT_EQ(glyph_number(font, 'A'), 1);
  EXPECT_EQ(glyph_number(font, 0xC4), 2) << "the box line";
  EXPECT_EQ(glyph_number(font, 0xF8), 3) << "the degree sign";
  EXPECT_EQ(glyph_number(font, 'Z'), 0) << "a character the font lacks shows as '?'";
}

TEST(ConsoleFont, Psf1WithoutTableIsInThePcsOwnOrder) {
  // The PSF1 magic, a mode byte without the table flag, and the bytes per glyph. Glyph g has g as
  // its single row, so the number read back is the glyph's index.
  Bytes bytes = {0x36, 0x04, 0x00, 0x01};  // 256 glyphs of 1 row
  for (int g = 0; g < 256; ++g) bytes.push_back(static_cast<std::uint8_t>(g));
  const BitmapFont font = BitmapFont::from_psf(bytes, "test");
  EXPECT_EQ(glyph_number(font, 'A'), 'A');
  EXPECT_EQ(glyph_number(font, 0xDB), 0xDB);
}

TEST(ConsoleFont, DamagedFontsAreRefusedWithTheirName) {
  Bytes cut = psf2_font({U'A', U'B'});
  // The whole font is 32 + 4 + 4 = 40 bytes. Cut at 34 it keeps a valid header and the first glyph
  // but lacks the second one the header counts, so the length must be checked against the header.
  cut.resize(34);
  for (const Bytes& bytes : {Bytes{1, 2, 3, 4, 5}, cut, Bytes{}}) {
    try {
      BitmapFont::from_psf(bytes, "broken.psf");
      ADD_FAILURE() << "accepted a damaged font";
    } catch (const FontError& error) {
      EXPECT_NE(std::string(error.what()).find("broken.psf"), std::string::npos) << error.what();
    }
  }
}

TEST(ConsoleFont, MissingFileIsReportedClearly) {
  try {
    BitmapFont::load("/nonexistent/font.psf.gz");
    FAIL() << "loaded a missing font";
  } catch (const FontError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot open the font /nonexistent/font.psf.gz: No such file or directory");
  }
}

TEST(ConsoleFont, InstalledConsoleFontHasTheReportsCharacters) {
  // A stand-alone value, needed because the font has to outlive the try block. A FontError from
  // loading skips the test with its message, so a system without this font does not fail.
  BitmapFont font = BitmapFont::blank();
  try {
    font = BitmapFont::load(kDefaultFontPath);
  } catch (const FontError& error) {
    GTEST_SKIP() << error.what();
  }
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  const auto dots = [&font](unsigned char byte) {
    int n = 0;
    for (int row = 0; row < font.height(); ++row)
      for (int col = 0; col < font.width(); ++col) n += font.dot(byte, col, row) ? 1 : 0;
    return n;
  };
  EXPECT_GT(dots('A'), 10);
  EXPECT_EQ(dots(' '), 0);
  // A character the font lacks gets exactly the dots of '?', so one differing dot shows that it
  // has a glyph of its own.
  const auto same_shape = [&font](unsigned char a, unsigned char b) {
    for (int row = 0; row < font.height(); ++row)
      for (int col = 0; col < font.width(); ++col)
        if (font.dot(a, col, row) != font.dot(b, col, row)) return false;
    return true;
  };
  EXPECT_FALSE(same_shape('*', '?'));
  // The code page's box line and degree sign have shapes of their own, not the fallback.
  EXPECT_FALSE(same_shape(0xC4, '?'));
  EXPECT_FALSE(same_shape(0xF8, '?'));
}

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so the pattern must be a writable array. Each
    // test gets a folder of its own.
    char pattern[] = "/tmp/prnview_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Inks columns 100 to 129 and rows 200 to 209; the pixel checks of the PNG test rely on these
  // edges.
  static PageBitmap page_with_a_block() {
    PageBitmap page;
    page.fill(100, 200, 30, 10);
    return page;
  }
  fs::path dir_;
};

TEST_F(OutputFiles, PngShowsInkBlackOnWhitePaperAtFullSize) {
  const std::string path = (dir_ / "page.png").string();
  write_page_png(page_with_a_block(), path);
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // Cairo picks the format of a loaded PNG from the file, so the picture is painted onto a surface
  // of known layout, 32 bits a pixel, before pixels are read. 200x300 is enough to hold the block
  // and its surroundings.
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 300);
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo requires a flush before the surface's memory is read directly.
  cairo_surface_flush(rgb);
  const auto pixel = [rgb](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    // Rows are found by the stride, which may exceed the width in bytes. The mask drops the top
    // byte, which RGB24 leaves unused.
    return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(rgb) + x * 4) &
           0xFFFFFF;
  };
  EXPECT_EQ(cairo_image_surface_get_width(image), PaperGeometry::kWidth);
  EXPECT_EQ(cairo_image_surface_get_height(image), PaperGeometry::kHeight);
  // The block's first and last pixels, then its neighbours just right and left, so a shift or a
  // size wrong by one pixel sideways shows.
  EXPECT_EQ(pixel(100, 200), 0x000000u);
  EXPECT_EQ(pixel(129, 209), 0x000000u);
  EXPECT_EQ(pixel(130, 209), 0xFFFFFFu);
  EXPECT_EQ(pixel(99, 200), 0xFFFFFFu);
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(image);
}

TEST_F(OutputFiles, ExistingFilesAreNeverReplaced) {
  const std::string png = (dir_ / "page.png").string();
  const std::string pdf = (dir_ / "book.pdf").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // writers run. Reading it back afterwards shows that the refusal came before the file was
  // truncated.
  for (const std::string& path : {png, pdf}) std::ofstream(path) << "keep me";
  EXPECT_THROW(write_page_png(page_with_a_block(), png), OutputError);
  EXPECT_THROW(PdfBook book(pdf), OutputError);
  for (const std::string& path : {png, pdf}) {
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  }
}

TEST_F(OutputFiles, PdfHoldsEveryPageAndAnUnfinishedOneIsRemoved) {
  const std::string path = (dir_ / "book.pdf").string();
  {
    // The inner block ends the book's life before the file is read. The blank second page must
    // count as well.
    PdfBook book(path);
    book.add_page(page_with_a_block());
    book.add_page(PageBitmap());
    book.finish();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string pdf(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  // 612 x 792 points at 72 to the inch is 8.5 x 11 inches. These are plain text searches and
  // depend on the way cairo spells and spaces the entries.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);

  // Destroying a book without finish() must take its partial file away.
  const std::string unfinished = (dir_ / "unfinished.pdf").string();
  { PdfBook book(unfinished); }
  EXPECT_FALSE(fs::exists(unfinished));
}

struct PrefixCase {
  std::string name;
  std::string input;
  std::string prefix;
};

class DefaultPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(DefaultPrefix, IsTheInputWithoutItsExtension) {
  EXPECT_EQ(default_prefix(GetParam().input), GetParam().prefix);
}

// The folder stays in the prefix, so pages land beside the capture. A name that is nothing but a
// leading dot and letters is kept whole, as the prefix would otherwise be empty.
INSTANTIATE_TEST_SUITE_P(Names, DefaultPrefix,
                         ::testing::Values(PrefixCase{"Capture", "LPT1.PRN", "LPT1"},
                                           PrefixCase{"InAFolder", "out/wheel.prn", "out/wheel"},
                                           PrefixCase{"NoExtension", "capture", "capture"},
                                           PrefixCase{"HiddenFile", ".prn", ".prn"}),
                         [](const ::testing::TestParamInfo<PrefixCase>& info) { return info.param.name; });

// Page numbers are padded to three digits but never cut, so 1234 keeps all four. The first three
// files are near misses: no number after the dash, another extension, and a longer prefix that
// merely starts with LPT1. Page 12 is then found although there is no page 1, so the search cannot
// stop at the first number.
TEST_F(OutputFiles, AnyExistingPageOfThePrefixIsFound) {
  const std::string prefix = (dir_ / "LPT1").string();
  EXPECT_EQ(page_file_name(prefix, 7), prefix + "-007.png");
  EXPECT_EQ(page_file_name(prefix, 1234), prefix + "-1234.png");
  std::ofstream(dir_ / "LPT1-notes.png");
  std::ofstream(dir_ / "LPT1-012.txt");
  std::ofstream(dir_ / "LPT10-001.png");
  EXPECT_EQ(existing_page_file(prefix), std::nullopt);
  std::ofstream(dir_ / "LPT1-012.png");
  EXPECT_EQ(existing_page_file(prefix), (dir_ / "LPT1-012.png").string());
}

}  // namespace
}  // namespace zenqaro::prnview
