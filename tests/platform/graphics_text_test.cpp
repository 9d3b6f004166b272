// Text cells over the graphics screens and the console fonts that draw them.
#include <gtest/gtest.h>

#include <fstream>

#include "graphics_test_support.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/errors.h"
#include "support/error_code_printer.h"

namespace zenqaro {
namespace {

using graphics_testing::case_name;
using graphics_testing::TempFolder;

// Writes characters to GraphicsScreen objects and checks the result twice: as pixels through
// point(), and as stored text through text_row() and the cursor. The parameterised tests repeat
// the same cell checks in three modes, with cells of 8x14, 9x14 and 8x8, while the plain tests
// each take one mode. Rows and columns given to locate() count from 1, but pixels and string
// indexes count from 0. A screen can be built and drawn on without its font, so a bad font folder
// is noticed only at a write or at load_font().
constexpr unsigned char kFullBlock = 0xDB;
constexpr unsigned char kHorizontalLine = 0xC4;
constexpr unsigned char kMediumShade = 0xB1;

struct CellCase {
  const char* name;
  GraphicsMode mode;
  int cell_width, cell_height;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class GraphicsTextCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(GraphicsTextCells, RowElevenColumnTwentyOneLandsOnItsCell) {
  const CellCase& c = GetParam();
  GraphicsScreen g(c.mode);
  EXPECT_EQ(g.cell_width(), c.cell_width);
  EXPECT_EQ(g.cell_height(), c.cell_height);
  g.set_colour(14);
  g.locate(11, 21);
  g.write(std::string(1, static_cast<char>(kFullBlock)));
  // Ten rows and twenty columns lie before row 11, column 21. With 9x14 cells the corner is
  // therefore x = 180, y = 140.
  const int left = 20 * c.cell_width, top = 10 * c.cell_height;
  // A colour mode gives back the colour that was set, 14; in the others a lit pixel reads as 1.
  const int lit = g.is_colour() ? 14 : 1;
  EXPECT_EQ(g.point(left, top), lit);
  EXPECT_EQ(g.point(left + 7, top + c.cell_height - 1), lit);
  // The pixels just outside the cell must stay dark, so a block that is shifted or too large is
  // caught on whichever side it spills over.
  EXPECT_EQ(g.point(left - 1, top), 0);
  EXPECT_EQ(g.point(left, top - 1), 0);
  EXPECT_EQ(g.point(left, top + c.cell_height), 0);
  EXPECT_EQ(g.point(left + c.cell_width, top), 0);
  EXPECT_EQ(g.cursor_row(), 11);
  EXPECT_EQ(g.cursor_column(), 22);
  EXPECT_EQ(g.text_row(11)[20], static_cast<char>(kFullBlock));
}

TEST_P(GraphicsTextCells, TextClearsTheCellBehindIt) {
  const CellCase& c = GetParam();
  GraphicsScreen g(c.mode);
  const int left = 4 * c.cell_width, top = 2 * c.cell_height;
  // The whole cell is lit first, because a blank written over dark pixels would pass even if text
  // drew only its lit dots.
  for (int y = top; y < top + c.cell_height; ++y)
    for (int x = left; x < left + c.cell_width; ++x) g.plot(x, y, 12);
  g.locate(3, 5);
  g.write(" ");
  for (int y = top; y < top + c.cell_height; ++y)
    for (int x = left; x < left + c.cell_width; ++x) ASSERT_EQ(g.point(x, y), 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Screens, GraphicsTextCells,
                         ::testing::Values(CellCase{"Colour640x350", GraphicsMode::kColour640x350, 8, 14},
                                           CellCase{"Mono720x348", GraphicsMode::kMono720x348, 9, 14},
                                           CellCase{"TwoColour640x200", GraphicsMode::kTwoColour640x200, 8, 8}),
                         case_name<CellCase>);

TEST(GraphicsTextNinthColumn, RepeatsTheEighthOnlyForLineDrawingCharacters) {
  GraphicsScreen g(GraphicsMode::kMono720x348);
  g.locate(1, 1);
  g.write(std::string{static_cast<char>(kHorizontalLine), static_cast<char>(kMediumShade)});
  bool line_eighth = false, shade_eighth = false;
  // The line character covers x = 0 to 8 and the shade x = 9 to 17, so x = 7 and 16 are their
  // eighth columns and x = 8 and 17 their ninth.
  for (int y = 0; y < 14; ++y) {
    EXPECT_EQ(g.point(8, y), g.point(7, y)) << y;  // the line character joins its neighbour
    line_eighth |= g.point(7, y) != 0;
    shade_eighth |= g.point(9 + 7, y) != 0;
    EXPECT_EQ(g.point(9 + 8, y), 0) << y;  // the shade's ninth column is blank
  }
  // Blank glyphs would satisfy the comparisons in the loop, so both eighth columns must have shown
  // a lit pixel.
  EXPECT_TRUE(line_eighth);
  EXPECT_TRUE(shade_eighth);
}

TEST(GraphicsTextLines, WrapEndAndScrollLikeTheTextScreen) {
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  g.locate(2, 79);
  g.write("ab");
  EXPECT_EQ(g.cursor_column(), 81);  // waiting past the end of the full line
  g.write("c");
  EXPECT_EQ(g.text_row(3).substr(0, 2), "c ");
  g.write_line("d");
  EXPECT_EQ(g.cursor_row(), 4);
  EXPECT_EQ(g.cursor_column(), 1);
  g.locate(25, 1);
  // Row 25 has no row below it, so this line end moves everything up: "last" to row 24, "cd" from
  // row 3 to 2, "ab" from row 2 to 1.
  g.write("last\n");
  EXPECT_EQ(g.text_row(24).substr(0, 4), "last");
  EXPECT_EQ(g.text_row(2).substr(0, 2), "cd");
  EXPECT_EQ(g.text_row(1).substr(78, 2), "ab");  // scrolled up one row with the pixels
  // Columns 79 and 80 cover x = 624 to 639. After the scroll "ab" must be lit in y = 0 to 7 and
  // gone from y = 8 to 15.
  int lit_in_first_row = 0, lit_in_second_row = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 78 * 8; x < 80 * 8; ++x) {
      lit_in_first_row += g.point(x, y) != 0;
      lit_in_second_row += g.point(x, y + 8) != 0;
    }
  EXPECT_GT(lit_in_first_row, 0);
  EXPECT_EQ(lit_in_second_row, 0);
}

TEST(GraphicsTextLines, BackspaceBlanksTheCellLeftOfTheCursor) {
  GraphicsScreen g(GraphicsMode::kColour640x350);
  g.locate(5, 1);
  g.write("xy");
  g.backspace();
  EXPECT_EQ(g.cursor_column(), 2);
  EXPECT_EQ(g.text_row(5).substr(0, 2), "x ");
  for (int y = 56; y < 70; ++y)
    for (int x = 8; x < 16; ++x) ASSERT_EQ(g.point(x, y), 0);
}

// ---- fonts ----

TEST(GraphicsFont, MissingFontIsReportedWithItsFileAndAgainWithoutCrash) {
  TempFolder empty;
  GraphicsScreen g(GraphicsMode::kColour640x350, empty.path());
  g.circle(319, 174, 50, 9);  // drawing does not need the font
  // The second round expects the same error from the same screen: a failed load must not leave a
  // state that passes for a loaded font.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      g.write("A");
      FAIL();
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kFileNotFound);
      EXPECT_NE(std::string(e.what()).find(empty.file("Lat15-VGA14.psf.gz")), std::string::npos) << e.what();
    }
  }
}

TEST(GraphicsFont, NotAFontIsReportedWithItsFile) {
  TempFolder folder;
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // load_font() opens it.
  std::ofstream(folder.file("Lat15-VGA8.psf.gz")) << "this is no font";
  GraphicsScreen g(GraphicsMode::kTwoColour640x200, folder.path());
  try {
    g.load_font();
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Lat15-VGA8.psf.gz"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("not a PSF"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zenqaro
