// Text as the printer sets it: pitches, the automatic line end, line spacing, carriage return
// and form feeds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/machine/errors.h"
#include "prnview/printer_stream.h"

namespace zenqaro::prnview {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copying by iterators keeps NUL bytes, and the conversion to unsigned turns a character such as
// \xc4 into 196 even where char is signed.
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The font is loaded once per suite and shared by its tests. If it cannot be read, font_ stays
// empty and SetUp skips each test, so the test bodies can rely on having it.
class TextPrinting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      font_.emplace(PsfFont::load(kDefaultFontPath));
    } catch (const IoError&) {
    }
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "console font " << kDefaultFontPath << " not installed";
  }
  // Needs font_ to be set, which SetUp guarantees by skipping the test otherwise.
  std::vector<PageBitmap> print(const std::string& text, RenderSummary* summary = nullptr) {
    return render_pages(bytes_of(text), *font_, summary);
  }
  // The first and last inked pixel rows of the page, within [from, to).
  static std::optional<std::pair<int, int>> inked_rows(const PageBitmap& page, int from = 0,
                                                       int to = PaperGeometry::kHeight) {
    // The first inked row fixes the start and each later one moves the end, so blank rows between
    // two lines fall inside the span. With no ink in the range the result is empty.
    std::optional<std::pair<int, int>> span;
    for (int y = from; y < to; ++y) {
      if (!page.row_has_ink(y)) continue;
      if (!span) span.emplace(y, y);
      span->second = y;
    }
    return span;
  }
  // Scans pixel columns from the right edge inwards over rows [y0, y1). Without ink it returns -1,
  // which passes any "less than" check, so a caller that needs ink must test for it separately.
  static int rightmost_ink(const PageBitmap& page, int y0, int y1) {
    for (int x = page.width() - 1; x >= 0; --x) {
      if (page.count_ink(x, y0, x + 1, y1) > 0) return x;
    }
    return -1;
  }
  static inline std::optional<PsfFont> font_;
};

struct PitchCase {
  std::string name;
  std::string setup;
  int width;
  int per_line;
};

class TextPitch : public TextPrinting, public ::testing::WithParamInterface<PitchCase> {};

// The automatic line end must come before the character that no longer fits, not after it. The
// text holds no CR or LF, so a second line can come only from that rule.
TEST_P(TextPitch, LineEndsByItselfAtTheEightInchLine) {
  const PitchCase& c = GetParam();
  // One character more than the line holds: the last one starts the next line.
  const auto pages = print(c.setup + std::string(static_cast<std::size_t>(c.per_line + 1), 'H'));
  ASSERT_EQ(pages.size(), 1u);
  const PageBitmap& page = pages[0];
  const int top = PaperGeometry::kTopMargin;
  const int first_line_end = rightmost_ink(page, top, top + kTextHeight);
  // The last ink must lie inside the last cell that fits. For pica that is between 79 * 36 = 2844
  // and 80 * 36 = 2880 pixels from the margin.
  EXPECT_GT(first_line_end, PaperGeometry::kLeftMargin + (c.per_line - 1) * c.width);
  EXPECT_LT(first_line_end, PaperGeometry::kLeftMargin + c.per_line * c.width);
  const int second = top + 60;  // 1/6 inch down
  EXPECT_LT(rightmost_ink(page, second, second + kTextHeight), PaperGeometry::kLeftMargin + c.width);
  // The check above would also pass on an empty line, so this one proves that the extra character
  // was printed.
  EXPECT_GT(page.count_ink(0, second, PaperGeometry::kWidth, second + kTextHeight), 0);
}

// The line is 2880 pixels: 80 cells of 36, 96 of 30, or 137 of 21, which leaves 3 pixels over.
// Condensed overrides elite without forgetting it, so 0x12 goes back to elite, while ESC @ drops
// both and returns to pica.
INSTANTIATE_TEST_SUITE_P(
    Pitches, TextPitch,
    ::testing::Values(PitchCase{"Pica", "", kPicaWidth, 80},
                      PitchCase{"Elite", "\x1bM", kEliteWidth, 96},
                      PitchCase{"Condensed", "\x0f", kCondensedWidth, 137},
                      // The report's own set-up line, then the grid's cancel-and-condense.
                      PitchCase{"ReportSetupThenCondensed", "\x12\x1bM\x12\x0f", kCondensedWidth, 137},
                      PitchCase{"CondensedCancelledBackToElite", "\x1bM\x0f\x12", kEliteWidth, 96},
                      PitchCase{"ResetBackToPica", "\x1bM\x0f\x1b@", kPicaWidth, 80},
                      PitchCase{"PicaAfterElite", "\x1bM\x1bP", kPicaWidth, 80}),
    [](const ::testing::TestParamInfo<PitchCase>& info) { return info.param.name; });

struct SpacingCase {
  std::string name;
  std::string setup;
  int pixels;  // from one line to the next
};

class LineSpacing : public TextPrinting, public ::testing::WithParamInterface<SpacingCase> {};

// The set-up is printed twice: first with ESC @ after it, which must undo it, then alone, which
// must show its own spacing.
TEST_P(LineSpacing, LineFeedMovesThePaperBy) {
  const SpacingCase& c = GetParam();
  const auto pages = print(c.setup + "\r\x1b@_\r\n_");  // ESC @ keeps the paper where it is
  ASSERT_EQ(pages.size(), 1u);
  // Measure between the two underscores, which print at the same height in their cells.
  const auto first = inked_rows(pages[0], 0, PaperGeometry::kTopMargin + kTextHeight);
  ASSERT_TRUE(first);
  // Starting just below the first underscore keeps its own rows from being found again as the
  // second.
  const auto second = inked_rows(pages[0], first->second + 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->first - first->first, 60);  // ESC @ restored 1/6 inch

  const auto spaced = print(c.setup + "_\r\n_");
  const auto a = inked_rows(spaced[0], 0, PaperGeometry::kTopMargin + kTextHeight);
  ASSERT_TRUE(a);
  const auto b = inked_rows(spaced[0], a->second + 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->first - a->first, c.pixels);
}

// One inch is 360 pixels. ESC A counts 1/72 inch, so 8 gives 40; ESC 3 counts 1/216, so 0x36 = 54
// gives 90; ESC L counts 1/48, so 06 gives 45. ESC L08 equals the default 60, so L06 goes first to
// show that it really changes the spacing. The parameter 12 is also the form feed code and must be
// taken as a number here.
INSTANTIATE_TEST_SUITE_P(
    Spacings, LineSpacing,
    ::testing::Values(SpacingCase{"DefaultSixthInch", "", 60},
                      SpacingCase{"EscA8", std::string("\x1b\x41\x08", 3), 40},
                      SpacingCase{"EscA12", std::string("\x1b\x41\x0c", 3), 60},
                      SpacingCase{"EscA24", std::string("\x1b\x41\x18", 3), 120},
                      SpacingCase{"Esc0EighthInch", "\x1b\x30", 45},
                      SpacingCase{"Esc3Of216", std::string("\x1b\x33\x36", 3), 90},
                      SpacingCase{"ToshibaL06", "\x1bL06", 45},
                      SpacingCase{"ToshibaL08", "\x1bL06\x1bL08", 60}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return info.param.name; });

// The bar lands in the first cell after a carriage return and in the second without one.
TEST_F(TextPrinting, CarriageReturnPrintsOverTheSameLine) {
  const auto over = print("-\r|");
  const auto apart = print("-|");
  ASSERT_EQ(over.size(), 1u);
  const int top = PaperGeometry::kTopMargin;
  EXPECT_LT(rightmost_ink(over[0], top, top + kTextHeight), PaperGeometry::kLeftMargin + kPicaWidth);
  EXPECT_GT(rightmost_ink(apart[0], top, top + kTextHeight), PaperGeometry::kLeftMargin + kPicaWidth);
  // A carriage return alone must not feed the paper.
  EXPECT_FALSE(inked_rows(over[0], top + kTextHeight));
}

TEST_F(TextPrinting, FormFeedEjectsThePageAndStartsAtTheTopOfTheNext) {
  const auto pages = print("B\r\n\r\nB\fB\f");
  ASSERT_EQ(pages.size(), 2u) << "the trailing form feed leaves no empty page";
  const auto b_on_second = inked_rows(pages[1]);
  ASSERT_TRUE(b_on_second);
  // The first form feed is sent from the third line, 120 pixels down, so equal rows show that the
  // vertical position was reset and not carried over.
  EXPECT_EQ(b_on_second->first, inked_rows(pages[0])->first) << "both start at the top-of-form line";
  EXPECT_EQ(inked_rows(pages[1], b_on_second->second + 1), std::nullopt);
}

// Four form feeds give two pages: the one before A and the second one after it would each eject a
// blank sheet.
TEST_F(TextPrinting, SheetsLeftWithoutInkAreNotPrinted) {
  RenderSummary summary;
  const auto pages = print("\fA\f\fB\f", &summary);
  ASSERT_EQ(pages.size(), 2u) << "no form feed ejects a blank sheet";
  EXPECT_TRUE(pages[0].has_ink());
  EXPECT_TRUE(pages[1].has_ink());
  EXPECT_EQ(summary.pages, 2);
  // Line feeds and spaces move the print position but leave no ink, so this sheet counts as blank
  // too.
  EXPECT_TRUE(print("\r\n  \f\f").empty());
}

TEST_F(TextPrinting, LinesPastTheBottomMarginContinueOnTheNextPage) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += "X\r\n";
  const auto pages = print(text);
  ASSERT_EQ(pages.size(), 2u);
  // 1/6-inch lines from the top-of-form line down to the bottom margin: 63 on the first page.
  int lines_on_first = 0;
  for (int line = 0; line < 70; ++line) {
    const int top = PaperGeometry::kTopMargin + line * 60;
    // Stop before a cell would reach past the bottom edge of the sheet.
    if (top + kTextHeight > PaperGeometry::kHeight) break;
    if (pages[0].count_ink(0, top, PaperGeometry::kWidth, top + kTextHeight) > 0) ++lines_on_first;
  }
  EXPECT_EQ(lines_on_first, 63);
  const auto rest = inked_rows(pages[1]);
  ASSERT_TRUE(rest);
  EXPECT_GE(rest->first, PaperGeometry::kTopMargin);
  // 70 - 63 = 7 lines are left over, and at 60 pixels each they end within 420 pixels of the
  // top-of-form line.
  EXPECT_LT(rest->second, PaperGeometry::kTopMargin + 7 * 60);
}

TEST_F(TextPrinting, CodePage437BoxLineIsDrawnAcrossItsCell) {
  const auto pages = print("\xc4");  // a horizontal box line
  ASSERT_EQ(pages.size(), 1u);
  const auto rows = inked_rows(pages[0]);
  ASSERT_TRUE(rows);
  const int y = rows->first;
  // The row must be inked over the full width of the cell, with no gap at either edge, or
  // neighbouring box characters would not join into one line.
  EXPECT_EQ(pages[0].count_ink(PaperGeometry::kLeftMargin, y,
                               PaperGeometry::kLeftMargin + kPicaWidth, y + 1),
            kPicaWidth);
}

// From column 0 the tab goes to column 8, so the bar must fall between 8 * 36 = 288 and 9 * 36 =
// 324 pixels from the margin.
TEST_F(TextPrinting, TabMovesToTheNextEighthColumn) {
  const auto pages = print("\t|");
  const int top = PaperGeometry::kTopMargin;
  const int right = rightmost_ink(pages[0], top, top + kTextHeight);
  EXPECT_GT(right, PaperGeometry::kLeftMargin + 8 * kPicaWidth);
  EXPECT_LT(right, PaperGeometry::kLeftMargin + 9 * kPicaWidth);
}

}  // namespace
}  // namespace zenqaro::prnview
