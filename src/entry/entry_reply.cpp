#include "entry/entry_reply.h"

#include <optional>

namespace zenqaro {

RowEcho::RowEcho(TextScreen& screen)
    : screen_(screen), row_(screen.cursor_row()), column_(screen.cursor_column()) {}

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

namespace {

// Reads replies on their rows until `take` accepts one; a refused one is redone from start on
// the next lines, as the console does.
template <typename Take>
auto read_on_row(Keyboard& keys, Take take) {
  TextScreen& screen = keys.screen();
  for (;;) {
    screen.write("? ");
    RowEcho echo(screen);
    const std::string line = keys.read_typed_line(echo);
    screen.new_line();
    if (const auto reply = take(line)) return *reply;
    screen.write_line("Redo from start");
  }
}

}  // namespace

std::string read_reply_on_row(Keyboard& keys) { return read_on_row(keys, single_field); }

double read_number_on_row(Keyboard& keys) { return read_on_row(keys, numeric_reply); }

}  // namespace zenqaro
