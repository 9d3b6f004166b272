// Streams the viewer does not fully understand, or that are cut short: skipped by the command's
// length, marked in the margin when no printer defines the command, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "prnview/printer_stream.h"

namespace zenqaro::prnview {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMarkLeft = PaperGeometry::kLeftMargin / 3;

// The stream is a std::string so that a case can hold NUL bytes; such a case must also give its
// length, because a bare literal would end at the first NUL.
struct OddStreamCase {
  std::string name;
  std::string stream;
  long unknown;        // commands marked in the margin
  bool ended_inside;   // the stream stopped inside a command
  bool text_after;     // the "H" at the end was printed as text
};

class OddStream : public ::testing::TestWithParam<OddStreamCase> {};

// The trailing H is the probe. A command skipped one byte short can print a parameter as text and
// push H along; one skipped a byte too far swallows H.
TEST_P(OddStream, IsSkippedByItsLengthAndMarkedWhenUnknown) {
  const OddStreamCase& c = GetParam();
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  RenderSummary summary;
  const auto pages = render_pages(Bytes(c.stream.begin(), c.stream.end()), font, &summary);
  EXPECT_EQ(summary.unknown_commands, c.unknown);
  EXPECT_EQ(summary.ended_inside_command, c.ended_inside);
  // A sheet without ink is not returned, so a stream that leaves nothing has no page to index and
  // counts as zero ink in both places.
  const long margin_ink =
      pages.empty() ? 0 : pages[0].count_ink(0, 0, PaperGeometry::kLeftMargin, PaperGeometry::kHeight);
  EXPECT_EQ(margin_ink > 0, c.unknown > 0) << "a mark in the margin exactly when unknown";
  const long text_ink = pages.empty() ? 0
                                      : pages[0].count_ink(PaperGeometry::kLeftMargin, 0,
                                                           PaperGeometry::kWidth, PaperGeometry::kHeight);
  EXPECT_EQ(text_ink > 0, c.text_after);
  if (c.text_after) {
    // Only one character's worth of text: no parameter byte was printed as a character.
    const int top = PaperGeometry::kTopMargin;
    // H fills the first pica cell, so ink to its right would come from a stray byte, such as the
    // X, Y and Z in the tab-stop list.
    EXPECT_EQ(pages[0].count_ink(PaperGeometry::kLeftMargin + kPicaWidth, top, PaperGeometry::kWidth,
                                 top + kTextHeight),
              0);
  }
  EXPECT_LE(summary.notes.size(), RenderSummary::kMaxNotes);
}

// A hex escape takes in every hex digit that follows, so the literal is broken after \x1b where
// the command letter is A to F. In the ESC ( case the bytes 1 and 0 are a length, low byte first:
// one data byte, the 10, is skipped before H.
INSTANTIATE_TEST_SUITE_P(
    Streams, OddStream,
    ::testing::Values(
        OddStreamCase{"BoldOnOff", "\x1b" "E" "\x1b" "F" "H", 0, false, true},
        OddStreamCase{"UnderlineTakesOneByte", "\x1b-1H", 0, false, true},
        OddStreamCase{"DoubleWidthTakesOneByte", "\x1bW1H", 0, false, true},
        OddStreamCase{"TabStopsUpToNul", std::string("\x1b" "D\x05\x0aXYZ\0H", 9), 0, false, true},
        OddStreamCase{"PageLengthInInches", std::string("\x1b" "C\0\x0bH", 5), 0, false, true},
        OddStreamCase{"ExtendedCommandWithLength", std::string("\x1b(U\x01\0\x0aH", 7), 0, false, true},
        OddStreamCase{"UnknownLetterIsMarked", "\x1b~H", 1, false, true},
        OddStreamCase{"ToshibaBandWithoutDigitsIsMarked", "\x1b;\x01\x02\x03\x04H", 1, false, true},
        OddStreamCase{"EscapeAtTheEnd", "\x1b", 0, true, false},
        OddStreamCase{"GraphicsCountCutShort", "\x1bK\x05", 0, true, false},
        OddStreamCase{"LineSpacingCutShort", "\x1b" "A", 0, true, false},
        OddStreamCase{"TabStopsNeverEnded", "\x1b" "D\x05\x0a", 0, true, false},
        OddStreamCase{"ToshibaDigitsCutShort", "\x1b;12", 0, true, false}),
    [](const ::testing::TestParamInfo<OddStreamCase>& info) { return info.param.name; });

// Columns are drawn as far as they arrived; the announced count does not have to be met first.
TEST(StreamEnd, GraphicsCutShortKeepTheColumnsReceivedOnACleanPage) {
  const Bytes stream = {27, 75, 100, 0, 0xFF, 0xFF, 0xFF};  // 100 columns announced, 3 sent
  RenderSummary summary;
  const auto pages = render_pages(stream, PsfFont::blank(), &summary);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(summary.ended_inside_command);
  // At 360 pixels per inch a column is 6 wide, and eight pins of 5 pixels make it 40 high: 3 * 240
  // = 720. Counting the whole page also proves that a command cut short gets no mark in the
  // margin.
  EXPECT_EQ(pages[0].count_ink(), 3L * 6 * 40);  // three full columns of 60-per-inch dots
  ASSERT_FALSE(summary.notes.empty());
  // The note points at the ESC that opened the command, not at byte 7, where the stream ran out.
  EXPECT_EQ(summary.notes.back().offset, 0u);
}

// The digits '0' and '6' are the bytes 48 and 54, which as a count, low byte first, make 48 + 256
// * 54 = 13872.
TEST(EscapeL, TwoDigitsAreTheToshibaLineSpacingNotEpsonGraphics) {
  // ESC L "06" then text: as Epson graphics this would swallow 13 872 columns of data.
  const std::string text = "\x1bL06H\r\nH";
  RenderSummary summary;
  const auto pages =
      render_pages(Bytes(text.begin(), text.end()), PsfFont::load(kDefaultFontPath), &summary);
  ASSERT_EQ(pages.size(), 1u);
  // Read as graphics, the stream would have run out inside the column data, so this flag tells the
  // two readings apart.
  EXPECT_FALSE(summary.ended_inside_command);
  const int top = PaperGeometry::kTopMargin;
  EXPECT_GT(pages[0].count_ink(0, top, PaperGeometry::kWidth, top + 45), 0);
  // 6/48 inch is 45 pixels, so the second H is looked for there and not at the default 60.
  EXPECT_GT(pages[0].count_ink(0, top + 45, PaperGeometry::kWidth, top + 45 + kTextHeight), 0);
}

// The bytes 2 and 0 are not digit characters, which is what keeps this ESC L from being taken as a
// line spacing.
TEST(EscapeL, ACountIsEpsonGraphicsAtTwoColumnsPerDotPitch) {
  // ESC L with 2 columns: 120 per inch, 3 pixels a column; bit 7 the top pin, bit 0 the eighth.
  const Bytes stream = {27, 76, 2, 0, 0x80, 0x01, 'H'};
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  const auto pages = render_pages(stream, font);
  ASSERT_EQ(pages.size(), 1u);
  const int left = PaperGeometry::kLeftMargin;
  const int top = PaperGeometry::kTopMargin;
  // 0x80 fires the top pin alone: 3 by 5 pixels is 15, and the 35 rows under it stay blank.
  EXPECT_EQ(pages[0].count_ink(left, top, left + 3, top + 5), 15);
  EXPECT_EQ(pages[0].count_ink(left, top + 5, left + 3, top + 40), 0);
  // 0x01 fires the eighth pin, which starts 7 * 5 = 35 pixels down, in the next 3-pixel column.
  EXPECT_EQ(pages[0].count_ink(left + 3, top + 35, left + 6, top + 40), 15);
  EXPECT_EQ(pages[0].count_ink(left + 3, top, left + 6, top + 35), 0);
  // The text goes on after the 6 pixels of graphics.
  EXPECT_GT(pages[0].count_ink(left + 6, top, left + 6 + kPicaWidth, top + kTextHeight), 0);
}

// ESC * has a mode byte ahead of its count, unlike ESC K, L and Y, so a case holds the whole
// prefix. Its count must stay 4, the number of columns the test appends.
struct DensityCase {
  std::string name;
  Bytes command;  // up to the column data
  int column_width;
};

class GraphicsDensity : public ::testing::TestWithParam<DensityCase> {};

TEST_P(GraphicsDensity, ColumnsAreAsWideAsTheirDotPitch) {
  Bytes stream = GetParam().command;
  stream.insert(stream.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  const auto pages = render_pages(stream, PsfFont::blank());
  ASSERT_EQ(pages.size(), 1u);
  const int left = PaperGeometry::kLeftMargin;
  const int top = PaperGeometry::kTopMargin;
  // At 60 per inch this is 4 * 6 * 40 = 960. Overlapping columns would lower the total, and gaps
  // would push ink out of the rectangle checked next.
  EXPECT_EQ(pages[0].count_ink(), 4L * GetParam().column_width * 40);
  EXPECT_EQ(pages[0].count_ink(left, top, left + 4 * GetParam().column_width, top + 40),
            pages[0].count_ink());
}

// The width is 360 pixels per inch divided by the density: 60 gives 6, 72 gives 5, 90 gives 4 and
// 120 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Densities, GraphicsDensity,
    ::testing::Values(DensityCase{"EscK60", {27, 'K', 4, 0}, 6},
                      DensityCase{"EscL120", {27, 'L', 4, 0}, 3},
                      DensityCase{"EscY120", {27, 'Y', 4, 0}, 3},
                      DensityCase{"EscStar0At60", {27, '*', 0, 4, 0}, 6},
                      DensityCase{"EscStar1At120", {27, '*', 1, 4, 0}, 3},
                      DensityCase{"EscStar5At72", {27, '*', 5, 4, 0}, 5},
                      DensityCase{"EscStar6At90", {27, '*', 6, 4, 0}, 4}),
    [](const ::testing::TestParamInfo<DensityCase>& info) { return info.param.name; });

TEST(GraphicsEdge, DotsPastTheLineEndAreDroppedAndTheNextLineIsClean) {
  Bytes stream = {27, 'K', 0xE8, 0x03};  // 1000 columns at 60 per inch: 16.7 inches
  stream.insert(stream.end(), 1000, 0xFF);
  stream.insert(stream.end(), {13, 10});
  const auto pages = render_pages(stream, PsfFont::blank());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].count_ink(PaperGeometry::kLeftMargin + PaperGeometry::kPrintableWidth, 0,
                               PaperGeometry::kWidth, PaperGeometry::kHeight),
            0);
  // The line is 2880 pixels wide, and 2880 / 6 = 480. The other 520 columns would raise this total
  // if they wrapped onto another line.
  EXPECT_EQ(pages[0].count_ink(), 480L * 6 * 40);  // the 480 columns of the 8-inch line
}

TEST(Notes, AreCountedPastTheirLimit) {
  std::string stream;
  for (int i = 0; i < 500; ++i) stream += "\x1b~";
  RenderSummary summary;
  render_pages(Bytes(stream.begin(), stream.end()), PsfFont::blank(), &summary);
  EXPECT_EQ(summary.unknown_commands, 500);
  EXPECT_EQ(summary.notes.size(), RenderSummary::kMaxNotes);
  // Each command is two bytes long, so the second starts at offset 2. Finding it here shows that
  // the earliest notes are kept and later ones are only counted.
  EXPECT_EQ(summary.notes[1].offset, 2u);
}

}  // namespace
}  // namespace zenqaro::prnview

namespace zenqaro::prnview {
namespace {

// A command that is recognised but cannot be drawn is counted apart from an unknown one, yet it
// too leaves a mark in the margin.
TEST(UnprintableCommands, AreSkippedByTheirDataAndMarked) {
  // 24-pin graphics at 180 per inch: two columns of three bytes; then ESC ^ with one column.
  const Bytes stream = {27, '*', 39, 2, 0, 'a', 'b', 'c', 'd', 'e', 'f',
                        27, '^', 0, 1, 0, 'g', 'h', 'H'};
  RenderSummary summary;
  const auto pages = render_pages(stream, PsfFont::load(kDefaultFontPath), &summary);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(summary.unprinted_commands, 2);
  EXPECT_EQ(summary.unknown_commands, 0);
  EXPECT_GT(pages[0].count_ink(0, 0, PaperGeometry::kLeftMargin, PaperGeometry::kHeight), 0);
  const int top = PaperGeometry::kTopMargin;
  EXPECT_GT(pages[0].count_ink(PaperGeometry::kLeftMargin, top,
                               PaperGeometry::kLeftMargin + kPicaWidth, top + kTextHeight),
            0);
  // The first command owns 2 * 3 = 6 data bytes and the second 1 * 2. A leftover f or h would
  // print in the first cell and push H into this area.
  EXPECT_EQ(pages[0].count_ink(PaperGeometry::kLeftMargin + kPicaWidth, 0, PaperGeometry::kWidth,
                               PaperGeometry::kHeight),
            0)
      << "none of the data bytes was printed as a character";
}

}  // namespace
}  // namespace zenqaro::prnview
