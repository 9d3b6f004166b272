#include "platform/stream_front_end.h"

#include "platform/errors.h"

namespace zenqaro {

void StreamFrontEnd::show_graphics(const GraphicsScreen* screen) {
  FrontEnd::show_graphics(screen);
  graphics_files_.start(screen);
  if (screen == nullptr) shown_revision_ = ~uint64_t{0};  // the text screen is written again
}

void StreamFrontEnd::show_graphics_notice() {
  // With no screen output nothing is shown, so no file is saved either.
  if (!screens_ || !graphics_files_.refresh()) return;
  *screens_ << "+" << std::string(TextScreen::kColumns, '-') << "+\n" << graphics_files_.notice() << "\n";
  screens_->flush();
}

void StreamFrontEnd::show(const TextScreen& screen) {
  if (graphics_ != nullptr) {
    show_graphics_notice();
    return;
  }
  if (!screens_ || screen.revision() == shown_revision_) return;
  shown_revision_ = screen.revision();
  *screens_ << "+" << std::string(TextScreen::kColumns, '-') << "+\n" << screen.text();
  screens_->flush();
}

int StreamFrontEnd::wait_byte(const TextScreen& screen) {
  show(screen);
  return next_line_byte(screen);
}

int StreamFrontEnd::next_line_byte(const TextScreen&) {
  const int b = keys_.get();
  if (b == std::char_traits<char>::eof() || b == 3) throw ProgramBreak{};
  return b & 0xFF;
}

std::optional<int> StreamFrontEnd::poll_byte(const TextScreen& screen) {
  // Scripted keys are always waiting; the end of the input is CTRL-BREAK.
  return wait_byte(screen);
}

}  // namespace zenqaro
