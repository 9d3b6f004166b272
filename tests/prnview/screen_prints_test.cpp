// The printed chartwheel and grdump's screen dump, rendered: the page's dots must be the screen
// turned the way each print turns it, every dot in its place and no ink anywhere else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "print_streams.h"
#include "prnview/printer_stream.h"

namespace zenqaro::prnview {
namespace {

using testing::Bytes;
using testing::Screen;

constexpr long kTop = PaperGeometry::kTopMargin * kTicksPerPixel;
constexpr long kSixth = kTicksPerInch / 6;
constexpr long kEpsonLine = kTicksPerInch * 8 / 72;  // ESC A 8
constexpr long kEpsonPin = kTicksPerInch / 72;

// Where a print puts its dots, and which screen pixel each dot shows.
struct WheelPrintCase {
  std::string name;
  int width;
  int height;
  std::function<Bytes(const Screen&)> stream;
  std::function<std::uint8_t(const Screen&, int, int)> strip_byte;
  int blanks;             // before each strip's graphics command
  int column_width;       // pixels of one graphics column
  long first_strip_top;   // ticks from the sheet's top edge
  int columns;            // per strip
  // The screen pixel that dot (column, row) of the print shows.
  std::function<bool(const Screen&, int column, int row)> expected;
};

class WheelPrintTurn : public ::testing::TestWithParam<WheelPrintCase> {};

TEST_P(WheelPrintTurn, PageDotsAreTheScreenTurned) {
  const WheelPrintCase& c = GetParam();
  Screen screen = testing::sample_screen(c.width, c.height);
  testing::avoid_carriage_returns(screen, c.strip_byte);
  RenderSummary summary;
  const auto pages = render_pages(c.stream(screen), PsfFont::blank(), &summary);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(summary.unknown_commands, 0);
  EXPECT_FALSE(summary.ended_inside_command);
  const PageBitmap& page = pages[0];

  const int left = PaperGeometry::kLeftMargin + c.blanks * kPicaWidth;
  const int rows = c.width == 720 ? 720 : 640;
  long lit_dots = 0;
  int mismatches = 0;
  for (int row = 0; row < rows; ++row) {
    const long top = c.first_strip_top + (row / 8) * kEpsonLine + (row % 8) * kEpsonPin;
    const int y = static_cast<int>(top / kTicksPerPixel) + 2;
    for (int column = 0; column < c.columns; ++column) {
      const int x = left + column * c.column_width + c.column_width / 2;
      const bool want = c.expected(screen, column, row);
      lit_dots += want ? 1 : 0;
      if (page.ink(x, y) != want && ++mismatches <= 5) {
        ADD_FAILURE() << "dot column " << column << ", row " << row << " should be "
                      << (want ? "inked" : "blank");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Each dot is a whole cell, and there is no ink outside the dots.
  EXPECT_EQ(page.count_ink(), lit_dots * c.column_width * 5);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, WheelPrintTurn,
    ::testing::Values(
        // 640x200 at 60 dots per inch: each screen row two columns, turned clockwise.
        WheelPrintCase{"PixelDump640x200", 640, 200,
                       [](const Screen& s) { return testing::pixel_dump_stream(s); },
                       testing::pixel_dump_byte, 7, 6, kTop + 2 * kSixth + kEpsonLine, 400,
                       [](const Screen& s, int column, int row) {
                         return s.at(row, 199 - column / 2);
                       }},
        // With option 29 at 1: 120 dots per inch and a wider margin.
        WheelPrintCase{"PixelDump640x200WideMargin", 640, 200,
                       [](const Screen& s) { return testing::pixel_dump_stream(s, true); },
                       testing::pixel_dump_byte, 23, 3, kTop + 2 * kSixth + kEpsonLine, 400,
                       [](const Screen& s, int column, int row) {
                         return s.at(row, 199 - column / 2);
                       }},
        WheelPrintCase{"PixelDump640x350", 640, 350,
                       [](const Screen& s) { return testing::pixel_dump_stream(s); },
                       testing::pixel_dump_byte, 11, 3, kTop + 2 * kSixth + kEpsonLine, 700,
                       [](const Screen& s, int column, int row) {
                         return s.at(row, 349 - column / 2);
                       }},
        // 720x348 from display memory: the right edge first, turned counter-clockwise.
        WheelPrintCase{"MemoryDump720x348", 720, 348,
                       [](const Screen& s) { return testing::memory_dump_stream(s); },
                       testing::memory_dump_byte, 11, 3, kTop + kSixth, 696,
                       [](const Screen& s, int column, int row) {
                         return s.at(719 - row, column / 2);
                       }}),
    [](const ::testing::TestParamInfo<WheelPrintCase>& info) { return info.param.name; });

TEST(WheelPrint, CarriageReturnColumnPrintsWithItsExtraDot) {
  // The wheel sends 13 (00001101) as 29 (00011101); the page shows what was sent.
  Bytes stream = {27, 75, 1, 0, 29};
  const auto pages = render_pages(stream, PsfFont::blank());
  ASSERT_EQ(pages.size(), 1u);
  const int x = PaperGeometry::kLeftMargin + 3;
  const int top = PaperGeometry::kTopMargin;
  for (int pin = 0; pin < 8; ++pin) {
    EXPECT_EQ(pages[0].ink(x, top + pin * 5 + 2), ((29 >> (7 - pin)) & 1) != 0) << "pin " << pin;
  }
}

// A Toshiba dot on the page: a disc 3.2 pixels across around the centre of its 2-pixel cell.
void fill_toshiba_dot(PageBitmap& page, int left, int top) {
  page.fill(left, top - 1, 2, 4);
  page.fill(left - 1, top, 4, 2);
}

TEST(GrdumpPrint, ADotIsWiderThanThePinPitchSoACheckerboardPrintsSolid) {
  // One column with the top pin alone and two blank ones, then a 4 by 4 checkerboard of dots.
  Bytes stream = {27, ';', '0', '0', '0', '3', 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  testing::append(stream, {27, ';', '0', '0', '0', '4'});
  for (int column = 0; column < 4; ++column) {
    testing::append(stream, {static_cast<std::uint8_t>(column % 2 ? 0x14 : 0x28), 0, 0, 0});
  }
  const auto pages = render_pages(stream, PsfFont::blank());
  ASSERT_EQ(pages.size(), 1u);
  const PageBitmap& page = pages[0];
  const int left = PaperGeometry::kLeftMargin;
  const int top = PaperGeometry::kTopMargin;
  // The lone dot: its cell, one pixel beyond each side, no corners.
  EXPECT_EQ(page.count_ink(left - 1, top - 1, left + 3, top + 3), 12);
  EXPECT_TRUE(page.ink(left, top - 1) && page.ink(left - 1, top) && page.ink(left + 2, top + 1));
  EXPECT_FALSE(page.ink(left - 1, top - 1) || page.ink(left + 2, top + 2));
  // The checkerboard, printed after it: every cell inside it is black, lit or not.
  const int board = left + 6;
  EXPECT_EQ(page.count_ink(board + 1, top + 1, board + 7, top + 7), 36);
}

TEST(GrdumpPrint, EachPixelIsACheckerboardOfTwoColumnsAndFourDotRows) {
  const Screen screen = testing::sample_screen(640, 200);
  RenderSummary summary;
  const auto pages = render_pages(testing::grdump_stream(screen), PsfFont::blank(), &summary);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(summary.unknown_commands, 0);
  const PageBitmap& page = pages[0];

  // The page the dots of the screen's lit pixels make, each dot at its place.
  constexpr long kBandAdvance = kTicksPerInch * 6 / 48;  // ESC L06: 6/48 inch
  PageBitmap expected;
  for (int y = 0; y < 200; ++y) {
    const long band_top = kTop + (y / 6) * kBandAdvance;
    for (int j = 0; j < 4; ++j) {
      const int dot_row = (y % 6) * 4 + j;
      // Dot rows 22 and 23 are never printed; the next line, 22.5 dots down, covers their place.
      if (dot_row >= 22) continue;
      const int py = static_cast<int>((band_top + dot_row * (kTicksPerInch / 180)) / kTicksPerPixel);
      for (int x = 0; x < 640; ++x) {
        for (int k = 0; k < 2; ++k) {
          // Not turned; the set pixel prints every other dot.
          if (screen.at(x, y) && (j + k) % 2 == 0) {
            fill_toshiba_dot(expected, PaperGeometry::kLeftMargin + (2 * x + k) * 2, py);
          }
        }
      }
    }
  }
  int mismatches = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.ink(x, y) != expected.ink(x, y) && ++mismatches <= 5) {
        ADD_FAILURE() << "page pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(page.count_ink(), 0);
}

TEST(GrdumpPrint, BlankScreenPrintsNothingButTakesItsLines) {
  const Screen screen(640, 200);
  Bytes stream = testing::grdump_stream(screen);
  ASSERT_EQ(stream.size(), 174360u);
  testing::append(stream, std::string("X"));
  const auto pages = render_pages(stream, PsfFont::load(kDefaultFontPath));
  ASSERT_EQ(pages.size(), 1u);
  // The 34 bands advance 6/48 inch each and leave no dot; the X prints on the line after them.
  const int x_top = PaperGeometry::kTopMargin + 34 * 45;
  EXPECT_EQ(pages[0].count_ink(0, 0, PaperGeometry::kWidth, x_top), 0);
  EXPECT_GT(pages[0].count_ink(0, x_top, PaperGeometry::kWidth, x_top + kTextHeight), 0);
}

}  // namespace
}  // namespace zenqaro::prnview
