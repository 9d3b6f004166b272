// The 80x25 text screen: wrapping at column 80, the text window that scrolls, form feed, bell.
#include "platform/machine/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace zenqaro {
namespace {

// These tests drive a TextScreen through its writing and cursor calls and read the result back as
// row texts, cells and cursor position. Rows and columns count from 1, while offsets into a row's
// text count from 0. A wrap is put off until the next character, so column 81 is a valid resting
// place after a full line. Scrolling and clearing stay within the window set by set_window.
TEST(PlatformTextScreen, AFullLineWaitsPastItsEndAndContinuesOnTheNextLine) {
  TextScreen screen;
  screen.locate(2, 1);
  screen.write(std::string(80, 'a'));
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 81);
  screen.write_line();  // the line end after a full line gives no empty line
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 1);
  // From row 3, 80 characters fill the row and the 81st goes to row 4, column 1.
  screen.write(std::string(81, 'b'));
  EXPECT_EQ(screen.row_text(4).substr(0, 2), "b ");
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(PlatformTextScreen, WritingAtTheBottomOfTheWindowScrollsOnlyTheWindow) {
  TextScreen screen;
  screen.locate(1, 1);
  screen.write("above");
  screen.locate(25, 1);
  screen.write("below");
  screen.set_window(12, 24);
  for (int i = 1; i <= 14; ++i) screen.write_line("line " + std::to_string(i));
  EXPECT_EQ(screen.row_text(1).substr(0, 5), "above");
  EXPECT_EQ(screen.row_text(25).substr(0, 5), "below");
  EXPECT_EQ(screen.row_text(12).substr(0, 7), "line 3 ");
  EXPECT_EQ(screen.row_text(23).substr(0, 7), "line 14");
  EXPECT_EQ(screen.cursor_row(), 24);
  ASSERT_EQ(screen.scrolled_rows().size(), 2u);
  EXPECT_EQ(screen.scrolled_rows().front().substr(0, 6), "line 1");
}

TEST(PlatformTextScreen, WrapAtTheLastRowOfTheWindowScrolls) {
  TextScreen screen;
  screen.set_window(1, 11);
  screen.locate(11, 75);
  screen.write("0123456789");
  // Columns 75 to 80 take six digits; the 6 then wraps and scrolls the window, moving them up to
  // row 10.
  EXPECT_EQ(screen.row_text(10).substr(74), "012345");
  EXPECT_EQ(screen.row_text(11).substr(0, 5), "6789 ");
  EXPECT_EQ(screen.row_text(12), std::string(80, ' '));
}

TEST(PlatformTextScreen, FormFeedClearsTheWindowOnly) {
  TextScreen screen;
  screen.write_line("title");
  screen.set_window(3, 10);
  screen.write_line("help");
  screen.write("\x0c");
  EXPECT_EQ(screen.row_text(1).substr(0, 5), "title");
  EXPECT_EQ(screen.row_text(3), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(PlatformTextScreen, BellAndColoursLeaveTheCellsAlone) {
  TextScreen screen;
  screen.set_colour(28);
  // The literal is split because \x07A would be read as one hexadecimal escape.
  screen.write("\x07" "A");
  EXPECT_EQ(screen.bell_count(), 1);
  EXPECT_EQ(screen.cell(1, 1).ch, 'A');
  EXPECT_EQ(screen.cell(1, 1).colour, 28);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(PlatformTextScreen, BackspaceOverAWrappedReplyReturnsToTheLineAbove) {
  TextScreen screen;
  screen.locate(5, 79);
  screen.write("abc");  // a at 79, b at 80, c at row 6 column 1
  screen.backspace();
  // The first backspace erased c on row 6; this one crosses the wrap and erases b.
  screen.backspace();
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_column(), 80);
  EXPECT_EQ(screen.row_text(5).substr(78), "a ");
  EXPECT_EQ(screen.row_text(6)[0], ' ');
  screen.write("x");
  EXPECT_EQ(screen.row_text(5).substr(78), "ax");
}

TEST(PlatformTextScreen, RevisionCountsChanges) {
  TextScreen screen;
  const uint64_t before = screen.revision();
  screen.write("x");
  EXPECT_GT(screen.revision(), before);
}

}  // namespace
}  // namespace zenqaro
