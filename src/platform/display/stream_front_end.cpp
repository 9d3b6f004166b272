#include "platform/display/stream_front_end.h"

#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

// The text screen as the dump writes it: each row without its trailing blanks, its characters
// in UTF-8 as the terminal shows them (the box lines, the accented letters, the symbols of the
// control codes), one row a line.
std::string utf8_rows(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    std::string row = screen.row_text(r);
    row.erase(row.find_last_not_of(' ') + 1);
    out += utf8_of_cp437(row);
    out += '\n';
  }
  return out;
}

}  // namespace

void StreamFrontEnd::show_graphics(const GraphicsScreen* screen) {
  FrontEnd::show_graphics(screen);
  graphics_files_.start(screen);
  if (screen == nullptr) shown_revision_ = ~uint64_t{0};  // the text screen is written again
}

void StreamFrontEnd::show_graphics_notice() {
  // With no screen output nothing is shown, so no file is saved either.
  if (!screens_) return;
  const bool saved = graphics_files_.refresh();
  if (!saved && !after_busy_line_) return;
  after_busy_line_ = false;
  *screens_ << "+" << std::string(TextScreen::kColumns, '-') << "+\n" << graphics_files_.notice() << "\n";
  screens_->flush();
}

void StreamFrontEnd::show_busy_line(const std::string& text) {
  if (!screens_ || graphics_ == nullptr || text.empty()) return;
  *screens_ << "+" << std::string(TextScreen::kColumns, '-') << "+\n" << text << "\n";
  screens_->flush();
  after_busy_line_ = true;
}

void StreamFrontEnd::show(const TextScreen& screen) {
  if (graphics_ != nullptr) {
    show_graphics_notice();
    return;
  }
  if (!screens_ || screen.revision() == shown_revision_) return;
  shown_revision_ = screen.revision();
  *screens_ << "+" << std::string(TextScreen::kColumns, '-') << "+\n" << utf8_rows(screen);
  screens_->flush();
}

int StreamFrontEnd::wait_byte(const TextScreen& screen) {
  show(screen);
  return next_line_byte(screen);
}

int StreamFrontEnd::next_raw_byte() {
  if (!pending_.empty()) {
    const int b = pending_.front();
    pending_.pop_front();
    return b;
  }
  return keys_.get();
}

int StreamFrontEnd::next_line_byte(const TextScreen&) {
  const int b = next_raw_byte();
  if (b == std::char_traits<char>::eof() || b == 3) throw ProgramBreak{};
  if (after_nul_ || b < 0x80) {
    after_nul_ = !after_nul_ && b == 0;
    return b;
  }
  // A UTF-8 character: its lead byte and the continuation bytes that follow it.
  std::string bytes(1, static_cast<char>(b));
  while (bytes.size() < 4) {
    const int next = pending_.empty() ? keys_.peek() : pending_.front();
    if (next == std::char_traits<char>::eof() || next < 0x80 || next > 0xBF) break;
    bytes += static_cast<char>(next_raw_byte());
  }
  const TypedCharacter typed = cp437_from_utf8(bytes);
  for (size_t i = bytes.size(); i > typed.length; --i)
    pending_.push_front(static_cast<unsigned char>(bytes[i - 1]));
  return typed.byte;
}

std::optional<int> StreamFrontEnd::poll_byte(const TextScreen& screen) {
  // Scripted keys are always waiting; the end of the input is CTRL-BREAK.
  return wait_byte(screen);
}

}  // namespace zenqaro
