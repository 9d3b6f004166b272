// A whole report as Zenqaro writes it to a disk file (the end-to-end tests' checked golden file
// of the New York chart), rendered: one page for each form feed, each page starting one line
// below the top-of-form line, and the strengths grid in condensed print on one line per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/machine/errors.h"
#include "print_streams.h"
#include "prnview/printer_stream.h"

namespace zenqaro::prnview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::decode_visible_bytes;

class PrintedReport : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      font_.emplace(PsfFont::load(kDefaultFontPath));
    } catch (const IoError& error) {
      GTEST_SKIP() << error.what();
    }
    std::ifstream in(ZENQARO_REPORT_GOLDEN, std::ios::binary);
    ASSERT_TRUE(in) << ZENQARO_REPORT_GOLDEN;
    stream_ = decode_visible_bytes(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(std::vector<std::uint8_t>(stream_.begin(), stream_.begin() + 5),
              (Bytes{18, 27, 77, 13, 10}));
  }
  static std::optional<std::pair<int, int>> inked_rows(const PageBitmap& page) {
    std::optional<std::pair<int, int>> span;
    for (int y = 0; y < page.height(); ++y) {
      if (!page.row_has_ink(y)) continue;
      if (!span) span.emplace(y, y);
      span->second = y;
    }
    return span;
  }
  std::optional<PsfFont> font_;
  Bytes stream_;
};

TEST_F(PrintedReport, EachFormFeedEjectsAPageThatStartsBelowTheTopOfForm) {
  RenderSummary summary;
  const auto pages = render_pages(stream_, *font_, &summary);
  const auto form_feeds = std::count(stream_.begin(), stream_.end(), 12);
  ASSERT_EQ(form_feeds, 3);
  ASSERT_EQ(static_cast<long>(pages.size()), form_feeds);
  EXPECT_EQ(summary.unknown_commands, 0);
  EXPECT_FALSE(summary.ended_inside_command);
  for (const PageBitmap& page : pages) {
    const auto rows = inked_rows(page);
    ASSERT_TRUE(rows);
    // Every page begins with a line end (the set-up line on the first, the line end written
    // after each form feed on the others), so its text starts on the second line.
    const int second_line = PaperGeometry::kTopMargin + 60;
    EXPECT_GE(rows->first, second_line);
    EXPECT_LT(rows->first, second_line + kTextHeight);
    EXPECT_LT(rows->second, PaperGeometry::kHeight - PaperGeometry::kBottomMargin);
  }
}

TEST_F(PrintedReport, StrengthsGridRowsFitTheLineInCondensedPrint) {
  // Render up to the grid's heading row alone: its ink is the last line printed.
  const Bytes condensed = {18, 15};
  auto grid = std::search(stream_.begin(), stream_.end(), condensed.begin(), condensed.end());
  ASSERT_NE(grid, stream_.end());
  auto heading_end = std::find(grid + 4, stream_.end(), 13);  // after the set-up line's CR LF
  ASSERT_NE(heading_end, stream_.end());
  const Bytes upto(stream_.begin(), heading_end);
  const auto pages = render_pages(upto, *font_);
  ASSERT_FALSE(pages.empty());
  const PageBitmap& page = pages.back();
  const auto rows = inked_rows(page);
  ASSERT_TRUE(rows);
  const int top = rows->second - kTextHeight + 1;
  int rightmost = -1;
  for (int x = page.width() - 1; x >= 0 && rightmost < 0; --x) {
    if (page.count_ink(x, top, x + 1, rows->second + 1) > 0) rightmost = x;
  }
  // "00  01 ... 29  ": the last digits stand in columns 117 and 118 of 17-per-inch print.
  EXPECT_GT(rightmost, PaperGeometry::kLeftMargin + 117 * kCondensedWidth);
  EXPECT_LT(rightmost, PaperGeometry::kLeftMargin + 118 * kCondensedWidth);
}

}  // namespace
}  // namespace zenqaro::prnview
