// The dump's byte stream on simulated screens: sequences, column buffers, shade patterns and the
// printer status that stops it.
#include "grdump/screen_dump.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "grdump/print_screen_handler.h"
#include "recording_printer.h"

namespace zenqaro::grdump {
namespace {

// Compares the bytes a dump sends with streams built by hand: a start sequence, 34 bands of six
// screen rows each, and an end sequence. A screen is drawn with set_dot and dumped into a
// recording printer, and the result is checked whole or one column at a time. The column functions
// are also called directly with six colours, top row first, to test the shade patterns without a
// dump around them. The stop tests go through handle_print_screen instead, because they also check
// the status byte it leaves.
const std::string kStart("\x1b" "L06", 4);
const std::string kBand("\x1b" ";1280", 6);
const std::string kEnd("\x1b" "L08", 4);

// Takes numbers so that zero bytes can stand among them; a plain string literal converted to
// std::string would end at the first one.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The whole dump of a screen whose every band sends `column_bytes` for each screen column.
std::string dump_of(const std::string& column_bytes, int columns) {
  // 200 rows in bands of six need 34 bands, the last only partly on the screen. With 5120 column
  // bytes a band is 6 + 5120 + 2 = 5128 bytes, and the dump 4 + 34 * 5128 + 4 = 174360.
  return kStart + repeat(kBand + repeat(column_bytes, columns) + "\r\n", 34) + kEnd;
}

std::string dump(const PrintScreenRequest& screen) {
  RecordingPrinter printer;
  // The layout is dereferenced unchecked, so this helper is for the dumped modes 4, 5 and 6 only.
  const uint8_t status = dump_screen(*layout_for_mode(screen.video_mode()), screen, printer);
  EXPECT_FALSE(printer_failed(status));
  return printer.bytes;
}

// Band `band`'s bytes for screen column x, cut out of a whole dump.
std::string column_in_dump(const std::string& all, int band, int x, int bytes_per_column,
                           int width) {
  const size_t band_size = kBand.size() + static_cast<size_t>(width * bytes_per_column) + 2;
  // Skips the start sequence, the earlier bands and this band's own start. In mode 6, band 1 and
  // column 0 give 4 + 5128 + 6 = 5138.
  const size_t at = kStart.size() + static_cast<size_t>(band) * band_size + kBand.size() +
                    static_cast<size_t>(x * bytes_per_column);
  return all.substr(at, static_cast<size_t>(bytes_per_column));
}

TEST(ScreenDump, BlankTwoColourScreenIsTheSequencesAndZeroBytes) {
  const std::string out = dump(PrintScreenRequest::for_graphics(6, 640, 200));
  EXPECT_EQ(out.size(), 174360u);
  EXPECT_EQ(out, dump_of(std::string(8, '\0'), 640));
}

TEST(ScreenDump, BlankFourColourScreensSendTheSameNumberOfBytes) {
  for (int mode : {4, 5}) {
    const std::string out = dump(PrintScreenRequest::for_graphics(mode, 320, 200));
    EXPECT_EQ(out.size(), 174360u) << "mode " << mode;
    EXPECT_EQ(out, dump_of(std::string(16, '\0'), 320)) << "mode " << mode;
  }
}

TEST(ScreenDump, FullTwoColourBandGivesTheCheckerboardPerPixel) {
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(6, 640, 200);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 640; ++x) screen.set_dot(x, y, 1);
  const std::string out = dump(screen);
  // Two printer columns of four bytes each. The second is the first shifted by one dot, 2A to 15,
  // which makes the checkerboard; the fourth byte of each loses its two lowest bits, 2A to 28 and
  // 15 to 14.
  const std::string pixel = bytes({0x2A, 0x2A, 0x2A, 0x28, 0x15, 0x15, 0x15, 0x14});
  EXPECT_EQ(out.substr(kStart.size(), kBand.size() + 640 * 8 + 2),
            kBand + repeat(pixel, 640) + "\r\n");
  // The next band is blank again.
  EXPECT_EQ(column_in_dump(out, 1, 0, 8, 640), std::string(8, '\0'));
}

TEST(ScreenDump, AnyColourButZeroIsASetPixelInModeSix) {
  // Six different colours, none of them zero, must give the same column as six ones.
  const std::array<int, 6> all_set{1, 2, 3, 7, 15, 9};
  EXPECT_EQ(two_colour_column(all_set), two_colour_column({1, 1, 1, 1, 1, 1}));
}

struct RowCase {
  const char* name;
  int row;
  // A1 to A4, then B1 to B4. Over the six rows these values combine by OR to the full pattern of a
  // set pixel: A1 is 28 | 02 = 2A and A4 is 20 | 08 = 28.
  std::array<uint8_t, 8> expected;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class TwoColourRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(TwoColourRow, SetsItsBitsInBothPrinterColumns) {
  std::array<int, 6> colours{};
  colours[static_cast<size_t>(GetParam().row)] = 1;
  EXPECT_EQ(two_colour_column(colours), GetParam().expected);
}

// A1..A4 from the row table, B = A rotated right by one bit, A4 and B4 without their last two
// dot rows.
INSTANTIATE_TEST_SUITE_P(
    BandRows, TwoColourRow,
    ::testing::Values(RowCase{"row0", 0, {0x28, 0, 0, 0, 0x14, 0, 0, 0}},
                      RowCase{"row1", 1, {0x02, 0x20, 0, 0, 0x01, 0x10, 0, 0}},
                      RowCase{"row2", 2, {0, 0x0A, 0, 0, 0, 0x05, 0, 0}},
                      RowCase{"row3", 3, {0, 0, 0x28, 0, 0, 0, 0x14, 0}},
                      RowCase{"row4", 4, {0, 0, 0x02, 0x20, 0, 0, 0x01, 0x10}},
                      RowCase{"row5", 5, {0, 0, 0, 0x08, 0, 0, 0, 0x04}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

struct ModeCase {
  const char* name;
  int mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class FourColourMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FourColourMode, ColourThreeOverABandGivesTheSixteenBytePattern) {
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(GetParam().mode, 320, 200);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 320; ++x) screen.set_dot(x, y, 3);
  const std::string out = dump(screen);
  // A pixel is four printer columns wide here, twice the width in mode 6, so 320 pixels fill the
  // same 5120 bytes.
  const std::string pixel = bytes({0x2A, 0x2A, 0x2A, 0x28, 0x15, 0x15, 0x15, 0x14, 0x2A, 0x2A,
                                   0x2A, 0x28, 0x15, 0x15, 0x15, 0x14});
  EXPECT_EQ(out.substr(kStart.size(), kBand.size() + 320 * 16 + 2),
            kBand + repeat(pixel, 320) + "\r\n");
  EXPECT_EQ(out.size(), 174360u);
}

TEST_P(FourColourMode, ColourOneInTheTopRowTakesItsShadeRowSlices) {
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(GetParam().mode, 320, 200);
  screen.set_dot(5, 0, 1);
  const std::string out = dump(screen);
  // Row 0: Ck1 = P(k-1) of colour 1: 08 00 20 04.
  EXPECT_EQ(column_in_dump(out, 0, 5, 16, 320),
            bytes({0x08, 0, 0, 0, 0x00, 0, 0, 0, 0x20, 0, 0, 0, 0x04, 0, 0, 0}));
  // The neighbour on the left stays blank, so the dot's shade keeps to its own sixteen bytes.
  EXPECT_EQ(column_in_dump(out, 0, 4, 16, 320), std::string(16, '\0'));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FourColourMode, ::testing::Values(ModeCase{"mode4", 4}, ModeCase{"mode5", 5}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(FourColourColumn, EachRowOrsItsShadeSlicesIntoItsBytes) {
  // Colour 2 in row 4 only: Ck3 |= P(k+3), Ck4 |= P(k+7), Ck4 masked with FCh.
  const ColumnBuffer c = four_colour_column({0, 0, 0, 0, 2, 0});
  // Four groups of four bytes, k from 1 to 4. The third bytes are 00 01 02 01 and the fourth 20 10
  // 00 00 after the mask; the first two bytes of each group belong to higher rows and stay zero.
  const ColumnBuffer expected{0, 0, 0x00, 0x20, 0, 0, 0x01, 0x10, 0, 0, 0x02, 0x00, 0, 0, 0x01, 0x00};
  EXPECT_EQ(c, expected);
  // Colour 2 in row 5 only: Ck4 |= P(k+11) = 02 05 08 04, each without its last two dot rows.
  const ColumnBuffer bottom = four_colour_column({0, 0, 0, 0, 0, 2});
  // The mask FCh turns 02 05 08 04 into 00 04 08 04.
  const ColumnBuffer expected_bottom{0, 0, 0, 0x00, 0, 0, 0, 0x04, 0, 0, 0, 0x08, 0, 0, 0, 0x04};
  EXPECT_EQ(bottom, expected_bottom);
}

TEST(ScreenDump, RowsPastTheScreenReadAsBlank) {
  // The last band covers rows 198 to 203; a full screen sets rows 198 and 199 only there.
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(6, 640, 200);
  for (int y = 0; y < 200; ++y) screen.set_dot(0, y, 1);
  const std::string out = dump(screen);
  // Only the band's rows 0 and 1 add bits: 28 | 02 = 2A and 20 in the first printer column, 14 |
  // 01 = 15 and 10 in the second. Rows 200 to 203 add nothing.
  EXPECT_EQ(column_in_dump(out, 33, 0, 8, 640),
            bytes({0x2A, 0x20, 0, 0, 0x15, 0x10, 0, 0}));
}

struct StopCase {
  const char* name;
  uint8_t status;
  // Index of the byte answered with the failing status, counted from 0 over the whole dump.
  size_t at;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PrinterStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(PrinterStop, StopsTheDumpAtOnceAndLeavesTheStatusByteIdle) {
  const PrintScreenRequest screen = PrintScreenRequest::for_graphics(6, 640, 200);
  RecordingPrinter printer;
  printer.status_at[GetParam().at] = GetParam().status;
  PrintScreenStatus status;
  // Mode 6 is dumped, so the empty previous handler is there only to fill the parameter.
  const PrintScreenResult result =
      handle_print_screen(screen, printer, status, [] { return PrintScreenResult{}; });
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(result.printer_status, GetParam().status);
  // The failing byte was the last one sent: no band end, no dump end.
  EXPECT_EQ(printer.bytes.size(), GetParam().at + 1);
  EXPECT_EQ(status.value(), 0);
}

// The positions fall in different parts of the stream: index 0 in the start sequence, 6 in the
// first band's start (4 to 9), 110 in the first band's columns, and 174359 on the very last byte,
// where a failure must still be reported. Two cases add a further bit to the failing one, which
// must not hide it.
INSTANTIATE_TEST_SUITE_P(
    FailureBits, PrinterStop,
    ::testing::Values(StopCase{"TimeOutOnTheFirstByte", 0x01, 0},
                      StopCase{"BitTwoInTheBandStart", 0x04, 6},
                      StopCase{"OutOfPaperInAColumn", 0x20 | 0x10, 4 + 6 + 100},
                      StopCase{"TimeOutOnTheLastByte", 0x01 | 0x08, 174359}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(ScreenDump, OtherStatusBitsDoNotStopIt) {
  const PrintScreenRequest screen = PrintScreenRequest::for_graphics(6, 640, 200);
  RecordingPrinter printer;
  // Indexes 10 to 12 are the first three column bytes of the first band, so a wrong stop at any of
  // them would leave the dump far too short.
  printer.status_at[10] = 0x08;  // I/O error alone
  printer.status_at[11] = 0x40;  // acknowledge
  printer.status_at[12] = 0x00;  // busy, not selected
  EXPECT_FALSE(printer_failed(dump_screen(*layout_for_mode(6), screen, printer)));
  EXPECT_EQ(printer.bytes.size(), 174360u);
}

}  // namespace
}  // namespace zenqaro::grdump
