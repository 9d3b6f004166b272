#include "platform/display/terminal_graphics_show.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/display/display_kitty.h"
#include "platform/display/display_picture.h"
#include "platform/display/display_sixel.h"
#include "platform/display/display_window.h"
#include "platform/display/graphics_file_show.h"
#include "platform/display/terminal_size.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/png_writer.h"
#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr int kKittyImageId = 7;
// A terminal that does not tell its cell size is taken to have cells of 8x16 pixels, the
// smallest usual ones, so that the picture is not made larger than the terminal.
constexpr int kAssumedCellWidth = 8, kAssumedCellHeight = 16;

void write_to_terminal(const std::string& bytes) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // a terminal that has gone away: the next key read ends the program
    done += static_cast<size_t>(n);
  }
}

// The cursor to a row and column of the terminal (both from 0).
std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

int rounded_cells(int pixels, int cell) { return std::max(1, (pixels + cell / 2) / cell); }

}  // namespace

TerminalGraphicsShow::TerminalGraphicsShow(LiveDisplaySettings settings, GraphicsFileShow& files)
    : settings_(settings), files_(files) {}

TerminalGraphicsShow::~TerminalGraphicsShow() {
  window_.reset();
  windows_.reset();
}

void TerminalGraphicsShow::choose() {
  if (chosen_) return;
  chosen_ = true;
  if (display_needs_terminal_query(settings_)) {
    const TerminalQueryResult answer = query_terminal_graphics(STDIN_FILENO, STDOUT_FILENO, kTerminalQueryTimeOut);
    terminal_ = answer.graphics;
    // Keys typed while the answer was awaited go back to the keyboard, in their order.
    for (auto it = answer.other_bytes.rbegin(); it != answer.other_bytes.rend(); ++it)
      ungetch(static_cast<unsigned char>(*it));
  }
  kind_ = choose_display(settings_, terminal_);
}

void TerminalGraphicsShow::start(const GraphicsScreen* screen) {
  if (screen_ != nullptr && screen != screen_) end_showing();
  screen_ = screen;
  painted_ = false;
}

void TerminalGraphicsShow::end_showing() {
  if (kind_ == DisplayKind::kKitty && painted_) write_to_terminal(kitty_delete_image(kKittyImageId));
  window_.reset();
  painted_ = false;
}

bool TerminalGraphicsShow::draw(const GraphicsScreen& screen, bool typing, bool redraw) {
  choose();
  switch (kind_) {
    case DisplayKind::kFile:
      return false;
    case DisplayKind::kKitty:
    case DisplayKind::kSixel:
      if (redraw || !painted_ || painted_revision_ != screen.revision() || painted_columns_ != COLS ||
          painted_rows_ != LINES)
        paint_inline(screen);
      else if (busy_line_changed_)
        write_last_line();
      busy_line_changed_ = false;
      return true;
    case DisplayKind::kWindow:
      if (!window_) {
        if (!windows_) windows_ = std::make_unique<WindowSystem>();
        std::string reason;
        window_ = GraphicsWindow::open(*windows_, screen, reason);
        if (!window_) {
          // No window now means none later: the file serves for the rest of the run.
          kind_ = DisplayKind::kFile;
          fallback_reason_ = "no window: " + reason;
          return false;
        }
      }
      window_->show(screen);
      draw_window_notice(screen, typing);
      return true;
  }
  return false;
}

void TerminalGraphicsShow::paint_inline(const GraphicsScreen& screen) {
  const int cell_w = terminal_.cell_width > 0 ? terminal_.cell_width : kAssumedCellWidth;
  const int cell_h = terminal_.cell_height > 0 ? terminal_.cell_height : kAssumedCellHeight;
  const PictureSize size = four_by_three_within(COLS * cell_w, std::max(1, LINES - 1) * cell_h);
  const DisplayPicture picture = picture_of(screen, size);

  status_.clear();
  if (settings_.save_files) {
    files_.refresh();
    status_ = files_.status();
  }
  clearok(curscr, TRUE);
  erase();
  write_last_line();
  const int cursor_column = getcurx(stdscr);

  // The picture's top row is the terminal's: the scroll region covers the whole terminal, or a
  // picture taller than the region would scroll within it.
  std::string bytes = whole_terminal_scroll_region(LINES) + cursor_to(0, 0);
  if (kind_ == DisplayKind::kKitty) {
    const std::vector<uint8_t> png = encode_indexed_png(picture.pixels, picture.width, picture.height, picture.colour);
    bytes += kitty_show_png(png, kKittyImageId, rounded_cells(picture.width, cell_w), rounded_cells(picture.height, cell_h));
  } else {
    bytes += encode_sixel(picture);
  }
  bytes += cursor_to(LINES - 1, cursor_column);  // where the terminal's library left it
  write_to_terminal(bytes);
  painted_ = true;
  painted_revision_ = screen.revision();
  painted_columns_ = COLS;
  painted_rows_ = LINES;
}

void TerminalGraphicsShow::set_busy_line(const std::string& text) {
  busy_line_changed_ = text != busy_line_;
  busy_line_ = text;
}

// The line under the inline picture: the busy line, else where the drawing was saved. The
// cursor waits at its end.
void TerminalGraphicsShow::write_last_line() {
  const std::string& line = busy_line_.empty() ? status_ : busy_line_;
  attrset(A_NORMAL);
  move(LINES - 1, 0);
  clrtoeol();
  mvaddnstr(LINES - 1, 0, line.c_str(), COLS);
  move(LINES - 1, std::min(static_cast<int>(line.size()), COLS - 1));
  refresh();
}

void TerminalGraphicsShow::draw_window_notice(const GraphicsScreen& screen, bool typing) {
  std::string saved;
  if (settings_.save_files) {
    if (!typing) files_.refresh();  // a line being typed is saved when it is done
    saved = files_.status();
  }
  erase();
  attrset(A_NORMAL);
  const std::string shown = files_.naming().title + " shown in a window";
  const std::string notice = busy_line_.empty() ? shown + " - " + files_.waiting_words() : shown;
  mvaddnstr(0, 0, notice.c_str(), COLS);
  if (!saved.empty()) mvaddnstr(1, 0, saved.c_str(), COLS);
  if (!busy_line_.empty()) mvaddnstr(2, 0, busy_line_.c_str(), COLS);
  if (typing || files_.line_awaited()) {
    std::string row = screen.text_row(screen.cursor_row());
    row.erase(row.find_last_not_of(' ') + 1);
    mvaddstr(3, 0, utf8_of_cp437(row).c_str());  // the typed reply, as it stands in the window
    move(3, std::min(screen.cursor_column(), COLS) - 1);
  } else {
    move(0, std::min(static_cast<int>(notice.size()), COLS - 1));
  }
  refresh();
}

int TerminalGraphicsShow::key_wait_ms() const { return window_ ? kWindowKeyWaitMs : -1; }

bool TerminalGraphicsShow::take_window_keys(std::deque<int>& keys) {
  if (!window_) return false;
  const size_t before = keys.size();
  const WindowEvents events = window_->take_events(keys);
  if (events.ctrl_break) throw ProgramBreak{};
  if (events.closed) window_.reset();
  return keys.size() > before;
}

}  // namespace zenqaro
