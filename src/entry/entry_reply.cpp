#include "entry/entry_reply.h"

namespace zenqaro {

void RowEcho::begin() {
  row_ = screen_.cursor_row();
  column_ = screen_.cursor_column();
  text_.clear();
}

size_t RowEcho::room() const {
  return column_ > TextScreen::kColumns ? 0 : static_cast<size_t>(TextScreen::kColumns - column_ + 1);
}

void RowEcho::echo(char ch) {
  text_ += ch;
  if (text_.size() <= room())
    screen_.write(std::string(1, ch));
  else
    show_tail();
}

void RowEcho::erase_last() {
  if (text_.empty()) return;
  const bool fitted = text_.size() <= room();
  text_.pop_back();
  if (fitted)
    screen_.backspace();
  else
    show_tail();
}

// The reply is at least as long as the room: its last characters fill the row to its end.
void RowEcho::show_tail() {
  if (room() == 0) return;
  screen_.locate(row_, column_);
  screen_.write(std::string_view(text_).substr(text_.size() - room()));
}

std::string read_reply_on_row(Keyboard& keys) {
  RowEcho echo(keys.screen());
  return keys.read_field(echo);
}

double read_number_on_row(Keyboard& keys) {
  RowEcho echo(keys.screen());
  return keys.read_number(echo);
}

}  // namespace zenqaro
