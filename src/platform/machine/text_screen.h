// The model of the 80x25 text screen: cells of character and colour, the cursor, the text window
// that scrolls, and the bell. Pure C++: front ends mirror it onto a terminal, tests inspect it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/machine/colours.h"

namespace zenqaro {

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  struct Cell {
    unsigned char ch = ' ';
    uint8_t colour = LIGHT_GREY;  // 0..15, BLINK added for blinking
  };

  TextScreen();

  // The 80-column text mode: window rows 1..25, screen cleared, cursor at the top left.
  void set_text_mode();
  // Clears all 25 rows; the cursor goes to column 1 of the window's first row.
  void clear_screen();
  // Clears the rows of the text window; the cursor goes to its first row, column 1.
  void clear_window();
  // Makes rows top..bottom the text window (the part that scrolls); the cursor goes to its top.
  void set_window(int top, int bottom);
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }

  // Places the cursor (row and column from 1).
  void locate(int row, int column);
  int cursor_row() const { return row_; }
  // The cursor's column; 81 while it waits past the end of a full line.
  int cursor_column() const { return pending_wrap_ ? kColumns + 1 : column_; }

  void set_colour(int colour) { colour_ = static_cast<uint8_t>(colour & 31); }
  int colour() const { return colour_; }

  // Writes text at the cursor. Printable bytes fill cells (a full line continues on the next
  // one); CR and LF end the line, byte 7 sounds the bell, a form feed (12) clears the window.
  void write(std::string_view text);
  void write_line(std::string_view text = {}) { write(text); new_line(); }
  // Writes text from column 1 of a row in a colour of its own, and puts the cursor and the
  // colour back: a note beside what the program is writing.
  void write_aside(int row, int colour, std::string_view text);
  // Ends the line: the cursor goes to column 1 of the next row, scrolling the window at its end.
  void new_line();
  // Removes the character left of the cursor (a typed reply being edited).
  void backspace();

  void bell() { ++bells_; }
  int bell_count() const { return bells_; }

  const Cell& cell(int row, int column) const {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  }
  // Row text of 80 characters.
  std::string row_text(int row) const;
  // The whole screen as 25 lines with trailing blanks removed.
  std::string text() const;
  // The rows that scrolled off the top of a window, oldest first (at most kScrollback), so
  // that tests and transcripts can read what the screen showed before it moved on.
  static constexpr size_t kScrollback = 500;
  const std::deque<std::string>& scrolled_rows() const { return scrolled_; }
  // Counts every change, so that front ends redraw only when something changed.
  uint64_t revision() const { return revision_; }

 private:
  void put(unsigned char ch);
  void scroll_window();
  void clear_rows(int from, int to);

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1, column_ = 1;
  bool pending_wrap_ = false;
  int top_ = 1, bottom_ = kRows;
  uint8_t colour_ = LIGHT_GREY;
  int bells_ = 0;
  uint64_t revision_ = 0;
  std::deque<std::string> scrolled_;
};

}  // namespace zenqaro
