// The console fonts that draw the PC's characters, for the graphics screens' text cells and the
// printer viewer alike: PSF1 and PSF2, plain or compressed, read through their Unicode tables.
#include "platform/graphics/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/machine/errors.h"

namespace zenqaro {
namespace {

using graphics_testing::TempFolder;

constexpr unsigned char kFullBlock = 0xDB;
constexpr unsigned char kHorizontalLine = 0xC4;

// A PSF2 font of three 10x3 glyphs; its Unicode table maps 'A' and U+2592 (the medium shade)
// to glyph 1 and '?' to glyph 2.
std::vector<uint8_t> tiny_psf2() {
  std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 32u, 1u, 3u, 6u, 3u, 10u})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  const uint8_t glyphs[3][6] = {{0, 0, 0, 0, 0, 0}, {0xFF, 0xC0, 0x00, 0x80, 0x00, 0x40}, {0x18, 0, 0x18, 0, 0x18, 0}};
  for (const auto& g : glyphs) b.insert(b.end(), g, g + 6);
  b.insert(b.end(), {0x20, 0xFF, 'A', 0xE2, 0x96, 0x92, 0xFE, 'A', 0xCC, 0x81, 0xFF, '?', 0xFF});
  return b;
}

TEST(GraphicsFont, ReadsPsf2PlainOrCompressedThroughItsUnicodeTable) {
  TempFolder folder;
  const std::vector<uint8_t> bytes = tiny_psf2();
  const std::string plain = folder.file("tiny.psf"), packed = folder.file("tiny.psf.gz");
  std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  gzFile out = gzopen(packed.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(out);
  for (const std::string& path : {plain, packed}) {
    const PsfFont font = PsfFont::load(path);
    EXPECT_EQ(font.width(), 10);
    EXPECT_EQ(font.height(), 3);
    EXPECT_EQ(font.glyph_for_cp437('A'), 1);
    EXPECT_EQ(font.glyph_for_cp437(0xB1), 1);  // the medium shade
    EXPECT_EQ(font.glyph_for_cp437('B'), 2);   // no glyph: the question mark
    EXPECT_EQ(font.glyph_for_cp437(0), 0);     // byte 0 shows blank
    EXPECT_TRUE(font.pixel(1, 0, 0));
    EXPECT_TRUE(font.pixel(1, 9, 0));
    EXPECT_FALSE(font.pixel(1, 9, 1));
    EXPECT_TRUE(font.pixel(1, 8, 1));
    EXPECT_TRUE(font.pixel(1, 9, 2));
    EXPECT_FALSE(font.pixel(1, 10, 0));
  }
}

TEST(GraphicsFont, SystemFontsShowThePcCharacters) {
  for (const char* name : {"Lat15-VGA14.psf.gz", "Lat15-VGA8.psf.gz"}) {
    const PsfFont font = PsfFont::load(default_font_folder() + "/" + name);
    EXPECT_EQ(font.width(), 8) << name;
    const int question = font.glyph_for(U'?');
    // The letters, the degree sign and the box lines each have a glyph of their own.
    for (unsigned char byte : {static_cast<unsigned char>('A'), static_cast<unsigned char>('z'),
                               static_cast<unsigned char>(0xF8), kHorizontalLine, kFullBlock})
      EXPECT_NE(font.glyph_for_cp437(byte), question) << name << " byte " << int(byte);
  }
}

using Bytes = std::vector<std::uint8_t>;

// A PSF2 font of `count` 8x2 glyphs, glyph g's first row g, second row 0, with a Unicode table
// naming one character per glyph.
Bytes psf2_font(const std::vector<char32_t>& codes) {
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
  for (char32_t code : codes) {
    if (code < 0x80) {
      font.push_back(static_cast<std::uint8_t>(code));
    } else if (code < 0x800) {
      font.push_back(static_cast<std::uint8_t>(0xC0 | code >> 6));
      font.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    } else {  // three-byte UTF-8 is enough for these tests
      font.push_back(static_cast<std::uint8_t>(0xE0 | code >> 12));
      font.push_back(static_cast<std::uint8_t>(0x80 | (code >> 6 & 0x3F)));
      font.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
    font.push_back(0xFF);
  }
  return font;
}

// The glyph number (first row) that a code page 437 byte gets.
int glyph_number(const PsfFont& font, unsigned char byte) {
  int value = 0;
  for (int col = 0; col < 8; ++col) value = value << 1 | (font.dot(byte, col, 0) ? 1 : 0);
  return value;
}

TEST(ConsoleFont, CodePageBytesFindTheirCharactersThroughTheUnicodeTable) {
  const Bytes bytes = psf2_font({U'?', U'A', U'\u2500', U'\u00B0'});
  const PsfFont font = PsfFont::from_bytes(bytes, "test");
  EXPECT_EQ(glyph_number(font, 'A'), 1);
  EXPECT_EQ(glyph_number(font, 0xC4), 2) << "the box line";
  EXPECT_EQ(glyph_number(font, 0xF8), 3) << "the degree sign";
  EXPECT_EQ(glyph_number(font, 'Z'), 0) << "a character the font lacks shows as '?'";
}

TEST(ConsoleFont, Psf1WithoutTableIsInThePcsOwnOrder) {
  Bytes bytes = {0x36, 0x04, 0x00, 0x01};  // 256 glyphs of 1 row
  for (int g = 0; g < 256; ++g) bytes.push_back(static_cast<std::uint8_t>(g));
  const PsfFont font = PsfFont::from_bytes(bytes, "test");
  EXPECT_EQ(glyph_number(font, 'A'), 'A');
  EXPECT_EQ(glyph_number(font, 0xDB), 0xDB);
  EXPECT_EQ(font.glyph_for_cp437(' '), ' ');
  EXPECT_EQ(font.glyph_for_cp437(0), ' ') << "byte 0 shows the blank";
}

TEST(ConsoleFont, ACharacterTheFontLacksShowsTheReplacementThenQuestionMarkThenBlankThenNothing) {
  struct Case {
    const char* what;
    std::vector<char32_t> codes;
    int glyph;  // of 'Z', which no font here has
  };
  const std::vector<Case> cases = {
      {"the replacement character first", {U'A', U'?', U'\uFFFD', U' '}, 2},
      {"then the question mark", {U'A', U' ', U'?'}, 2},
      {"then the blank", {U'A', U' '}, 1},
      {"else nothing is drawn", {U'A'}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PsfFont::from_bytes(psf2_font(c.codes), "test").glyph_for_cp437('Z'), c.glyph) << c.what;
}

// A PSF2 font of one glyph `width` pixels wide and one row high, every pixel set, showing 'A'.
Bytes one_wide_glyph(std::uint32_t width) {
  Bytes font = {0x72, 0xb5, 0x4a, 0x86};
  const std::uint32_t row_bytes = (width + 7) / 8;
  for (std::uint32_t v : {0u, 32u, 1u, 1u, row_bytes, 1u, width})
    for (int i = 0; i < 4; ++i) font.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  font.insert(font.end(), row_bytes, 0xFF);
  font.insert(font.end(), {'A', 0xFF});
  return font;
}

TEST(ConsoleFont, GlyphsUpToSixtyFourPixelsWideAreRead) {
  const PsfFont wide = PsfFont::from_bytes(one_wide_glyph(64), "wide");
  EXPECT_EQ(wide.width(), 64);
  EXPECT_TRUE(wide.dot('A', 63, 0));
  EXPECT_FALSE(wide.dot('A', 64, 0));
  EXPECT_THROW(PsfFont::from_bytes(one_wide_glyph(65), "too wide"), IoError);
}

TEST(ConsoleFont, DamagedFontsAreRefusedWithTheirName) {
  Bytes cut = psf2_font({U'A', U'B'});
  cut.resize(34);
  for (const Bytes& bytes : {Bytes{1, 2, 3, 4, 5}, cut, Bytes{}}) {
    try {
      PsfFont::from_bytes(bytes, "broken.psf");
      ADD_FAILURE() << "accepted a damaged font";
    } catch (const IoError& error) {
      EXPECT_NE(std::string(error.what()).find("broken.psf"), std::string::npos) << error.what();
    }
  }
}

TEST(ConsoleFont, MissingFileIsReportedClearly) {
  try {
    PsfFont::load("/nonexistent/font.psf.gz");
    FAIL() << "loaded a missing font";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot open the font /nonexistent/font.psf.gz: No such file or directory");
    EXPECT_EQ(error.code(), ErrorCode::kFileNotFound);
  }
}

TEST(ConsoleFont, InstalledConsoleFontHasTheReportsCharacters) {
  PsfFont font = PsfFont::blank();
  try {
    font = PsfFont::load(default_font_folder() + "/Lat15-VGA16.psf.gz");
  } catch (const IoError& error) {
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

}  // namespace
}  // namespace zenqaro
