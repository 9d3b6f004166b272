/*
 * Turns a stream of bytes into cells of a fixed grid, with a cursor, a current colour and a window
 * of rows that scrolls. write() acts on control bytes and hands the rest to put(), which first
 * calls new_line() when the line before it was full; new_line() scrolls only on the window's
 * bottom row. Filling the last column does not wrap at once but sets pending_wrap_, which
 * new_line() and the cursor moves clear. Changes to the cells raise revision_.
 */
#include "platform/machine/text_screen.h"

#include <algorithm>

namespace zenqaro {

TextScreen::TextScreen() { clear_rows(1, kRows); }

void TextScreen::clear_rows(int from, int to) {
  for (int r = from; r <= to; ++r)
    for (auto& c : cells_[static_cast<size_t>(r - 1)]) c = Cell{' ', colour_};
  ++revision_;
}

void TextScreen::set_text_mode() {
  top_ = 1;
  bottom_ = kRows;
  clear_screen();
}

void TextScreen::clear_screen() {
  clear_rows(1, kRows);
  row_ = top_;
  column_ = 1;
  pending_wrap_ = false;
}

void TextScreen::clear_window() {
  clear_rows(top_, bottom_);
  row_ = top_;
  column_ = 1;
  pending_wrap_ = false;
}

void TextScreen::set_window(int top, int bottom) {
  top_ = std::clamp(top, 1, kRows);
  // Clamped against the new top_, so the window keeps at least one row: 20 and 5 give rows 20..20.
  bottom_ = std::clamp(bottom, top_, kRows);
  row_ = top_;
  column_ = 1;
  pending_wrap_ = false;
}

void TextScreen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  pending_wrap_ = false;
}

void TextScreen::scroll_window() {
  // The top row must be saved before the loop copies the next row over it.
  scrolled_.push_back(row_text(top_));
  if (scrolled_.size() > kScrollback) scrolled_.pop_front();
  for (int r = top_; r < bottom_; ++r)
    cells_[static_cast<size_t>(r - 1)] = cells_[static_cast<size_t>(r)];
  for (auto& c : cells_[static_cast<size_t>(bottom_ - 1)]) c = Cell{' ', colour_};
  ++revision_;
}

void TextScreen::new_line() {
  column_ = 1;
  pending_wrap_ = false;
  if (row_ == bottom_)
    scroll_window();
  else if (row_ < kRows)
    ++row_;
  ++revision_;
}

void TextScreen::put(unsigned char ch) {
  // The wrap waits for the next character, so exactly 80 characters on the bottom row do not
  // scroll.
  if (pending_wrap_) new_line();
  cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] = Cell{ch, colour_};
  if (column_ == kColumns)
    pending_wrap_ = true;
  else
    ++column_;
  ++revision_;
}

void TextScreen::write(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case 7: bell(); break;
      case 10:
      case 13: new_line(); break;
      case 12: clear_window(); break;
      default: put(b);
    }
  }
}

void TextScreen::backspace() {
  if (pending_wrap_) {
    // The cursor still stands on column 80, the cell written last, so it is blanked without a
    // move.
    pending_wrap_ = false;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > top_) {
    // A reply that ran on to the next line: back to the last column of the line above.
    --row_;
    column_ = kColumns;
  } else {
    return;
  }
  cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] = Cell{' ', colour_};
  ++revision_;
}

std::string TextScreen::row_text(int row) const {
  std::string s;
  for (const auto& c : cells_[static_cast<size_t>(row - 1)]) s += static_cast<char>(c.ch);
  return s;
}

std::string TextScreen::text() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = row_text(r);
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

void TextScreen::write_aside(int row, int colour, std::string_view text) {
  const int previous_colour = colour_, previous_row = cursor_row(), previous_column = cursor_column();
  locate(row, 1);
  set_colour(colour);
  write(text);
  set_colour(previous_colour);
  locate(previous_row, previous_column);
}

}  // namespace zenqaro
