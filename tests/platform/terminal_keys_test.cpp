// What the terminal front end turns keys and cell bytes into.
#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/terminal_front_end.h"
#include "platform/display/terminal_keys.h"
#include "platform/machine/cp437.h"

namespace zenqaro {
namespace {

TEST(PlatformTerminalKeys, FunctionAndCursorKeysAreZeroAndThePcScanCode) {
  // F1 to F10 have consecutive scan codes, so the two ends pin the range: ';' is 59 and 'D' is 68,
  // nine further on.
  EXPECT_EQ(pc_bytes_for_function_key(KEY_F(1)), (std::vector<int>{0, ';'}));
  EXPECT_EQ(pc_bytes_for_function_key(KEY_F(10)), (std::vector<int>{0, 'D'}));
  const std::vector<std::pair<int, int>> keys = {{KEY_UP, 'H'},   {KEY_DOWN, 'P'},  {KEY_LEFT, 'K'},
                                                 {KEY_RIGHT, 'M'}, {KEY_HOME, 'G'},  {KEY_END, 'O'},
                                                 {KEY_PPAGE, 'I'}, {KEY_NPAGE, 'Q'}, {KEY_IC, 'R'},
                                                 {KEY_DC, 'S'}};
  for (const auto& [key, scan] : keys) EXPECT_EQ(pc_bytes_for_function_key(key), (std::vector<int>{0, scan}));
  // Enter and Backspace are plain characters on the PC, so they come as one byte without the
  // leading 0 that marks an extended key.
  EXPECT_EQ(pc_bytes_for_function_key(KEY_ENTER), std::vector<int>{13});
  EXPECT_EQ(pc_bytes_for_function_key(KEY_BACKSPACE), std::vector<int>{8});
  // A key with no PC counterpart gives an empty vector, not a 0 with nothing after it.
  EXPECT_TRUE(pc_bytes_for_function_key(KEY_MOUSE).empty());
}

TEST(PlatformTerminalKeys, TooSmallMessageNamesTheSize) {
  EXPECT_EQ(terminal_too_small_message(70, 20),
            "Zenqaro needs a terminal of at least 80 columns and 23 rows (25 show the whole screen); this one "
            "has 70 x 20. Please enlarge it.");
}

TEST(PlatformCharacterSet, CellBytesShowAsThePcCharacters) {
  EXPECT_EQ(cp437_glyph('A'), U'A');
  // Byte 0 shows as a blank, while another control code, 3 below, shows its symbol.
  EXPECT_EQ(cp437_glyph(0), U' ');
  EXPECT_EQ(cp437_glyph(248), U'\u00B0');  // degree sign
  EXPECT_EQ(cp437_glyph(196), U'\u2500');  // box line
  EXPECT_EQ(cp437_glyph(130), U'\u00E9');
  EXPECT_EQ(cp437_glyph(3), U'\u2665');
}

TEST(PlatformCharacterSet, TypedCharactersOfTheUpperHalfComeBackAsTheirBytes) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int b = 128; b < 256; ++b) {
    const auto byte = cp437_byte(cp437_glyph(static_cast<unsigned char>(b)));
    ASSERT_TRUE(byte) << b;
    // The round trip also proves the 128 glyphs distinct: two bytes sharing one could not both
    // come back.
    EXPECT_EQ(*byte, b);
  }
  EXPECT_FALSE(cp437_byte(U'\u20AC'));  // the euro sign is not in the PC's set
}

// A row of the PC's bytes in UTF-8: one, two and three bytes a character.
TEST(PlatformCharacterSet, RowsReachTheTerminalAsUtf8) {
  // Three PC bytes become six: 1 for A, 2 for 0x94 and 3 for 0xC4.
  EXPECT_EQ(utf8_of_cp437("A\x94\xC4"), "A\u00F6\u2500");
  EXPECT_EQ(utf8_of_cp437(""), "");
}

}  // namespace
}  // namespace zenqaro
