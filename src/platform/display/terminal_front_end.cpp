#include "platform/display/terminal_front_end.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/devices/signal_rescue.h"
#include "platform/display/graphics_file_show.h"
#include "platform/display/shown_rows.h"
#include "platform/display/terminal_capability.h"
#include "platform/display/terminal_graphics_show.h"
#include "platform/display/terminal_keys.h"
#include "platform/display/terminal_resizes.h"
#include "platform/display/terminal_size.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

// The terminal's own string for a capability, appended to `out` (nothing when it has none).
void append_capability(std::string& out, const char* name) {
  if (const char* s = terminal_capability(name)) out += s;
}

// The program draws by moving the cursor; a terminal that cannot (TERM=dumb) would show
// nothing at all.
bool has_cursor_addressing() { return terminal_capability("cup") != nullptr; }

// The PC's colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey) as the
// terminal's colour numbers.
constexpr std::array<short, 8> kTerminalColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                                  COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                                  COLOR_YELLOW, COLOR_WHITE};

constexpr int kCtrlC = 3;
constexpr int kFailedReadsBeforeEnd = 20;

// Bytes for the terminal that the terminal's library does not send itself; it has sent all of
// its own at the end of every refresh.
void send_now(const std::string& bytes) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that has gone away: the next key read ends the program
    done += static_cast<size_t>(n);
  }
}

// Makes sure wide characters reach the terminal as UTF-8.
void choose_locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

std::string terminal_too_small_message(int columns, int rows) {
  return "Zenqaro needs a terminal of at least 80 columns and " + std::to_string(kFewestTerminalRows) +
         " rows (25 show the whole screen); this one has " + std::to_string(columns) + " x " +
         std::to_string(rows) + ". Please enlarge it.";
}

struct TerminalFrontEnd::Impl {
  Impl(std::string screens_folder, LiveDisplaySettings display, ScreenNaming naming)
      : graphics_files(std::move(screens_folder), std::move(naming)),
        live_graphics(display, graphics_files),
        multiplexer(display.multiplexer) {}
  SCREEN* terminal = nullptr;
  GraphicsFileShow graphics_files;
  TerminalGraphicsShow live_graphics;
  bool notice_drawn = false;
  std::string busy_line;  // while a graphics screen is shown (show_busy_line)
  bool suspended = false;
  bool multiplexer = false;  // inside tmux or screen, which take no window-size request
  TerminalSize fitted;       // the size the terminal's scroll region was last set for
  bool bright_colours = false;  // the terminal has 16 colours of its own
  bool colours = false;
  bool redraw_all = true;
  uint64_t shown_revision = 0;
  int shown_row = 0, shown_column = 0;
  int shown_bells = 0;
  bool bells_known = false;
  ShownRows shown_rows;  // the rows of the screen the terminal shows
  std::optional<ScreenCells> drawn_cells;  // the screen as the terminal was last drawn with it
  std::deque<int> pending;
  int failed_reads = 0;
  // The screen as last drawn, as UTF-8 lines, for the terminal's own screen when it is handed
  // back: the program's last screen stays standing above the shell's prompt.
  std::vector<std::string> shown_lines;
  termios original{};
  std::string reset;  // resets the attributes, shows the cursor, leaves the alternate screen

  bool smaller_than_the_screen() const { return LINES < TextScreen::kRows || COLS < TextScreen::kColumns; }
  bool too_small() const { return LINES < kFewestTerminalRows || COLS < TextScreen::kColumns; }

  // A terminal smaller than the screen is asked to grow to 80x25 (the size it has now is
  // given back at the end); one that refuses shows a window of the screen's rows, or the
  // message to enlarge it when it is too small for that.
  void ask_to_grow() {
    fitted = {LINES, COLS};  // the terminal's library set the scroll region for this size
    if (multiplexer || !smaller_than_the_screen()) return;
    const TerminalSize asked = size_to_ask_for(fitted);
    send_now(window_size_request(asked.rows, asked.columns));
    arm_size_rescue(asked.rows, asked.columns, window_size_request(fitted.rows, fitted.columns));
  }

  // After a change of size the terminal is set up for the new one before anything is drawn:
  // the scroll region covers the whole terminal again and everything is drawn afresh (the
  // clear puts the cursor at the top left).
  void fit_to_size() {
    const TerminalSize now{LINES, COLS};
    if (now == fitted) return;
    fitted = now;
    send_now(whole_terminal_scroll_region(now.rows));
    clearok(curscr, TRUE);
    redraw_all = true;
  }

  void init_colours() {
    if (!has_colors()) return;
    start_color();
    if (COLOR_PAIRS < 17) return;
    colours = true;
    bright_colours = COLORS >= 16;
    for (int c = 0; c < 16; ++c) {
      const short base = kTerminalColour[static_cast<size_t>(c % 8)];
      const short fg = static_cast<short>(base + (bright_colours && c >= 8 ? 8 : 0));
      init_pair(static_cast<short>(c + 1), fg, COLOR_BLACK);
    }
    bkgdset(COLOR_PAIR(8));  // the PC's grey on black, also outside the 80x25 screen
  }

  attr_t attributes(int colour, short* pair) const {
    const int c = colour & 15;
    attr_t a = (colour & 16) ? A_BLINK : A_NORMAL;
    if (c >= 8 && !bright_colours) a |= A_BOLD;
    *pair = colours ? static_cast<short>(c + 1) : 0;
    if (!colours && c == 0) a |= A_INVIS;
    return a;
  }

  void draw_small_message() {
    erase();
    move(0, 0);
    // Word by word, so that the message reads well on any width.
    const std::string message = terminal_too_small_message(COLS, LINES);
    int column = 0, row = 0;
    size_t start = 0;
    while (start < message.size()) {
      size_t end = message.find(' ', start);
      if (end == std::string::npos) end = message.size();
      const std::string word = message.substr(start, end - start);
      const int length = static_cast<int>(word.size());
      if (column > 0 && column + 1 + length > COLS) {
        ++row;
        column = 0;
      } else if (column > 0) {
        ++column;
      }
      mvaddstr(row, column, word.c_str());
      column += length;
      start = end + 1;
    }
    refresh();
  }

  void remember_lines(const TextScreen& screen) {
    shown_lines.clear();
    // Every row with text, and the empty rows above the cursor, so that the terminal's prompt
    // comes where the cursor stood.
    int last = screen.cursor_row() - 1;
    for (int r = 1; r <= TextScreen::kRows; ++r)
      if (screen.row_text(r).find_first_not_of(' ') != std::string::npos) last = std::max(last, r);
    for (int r = 1; r <= last; ++r) {
      std::string row = screen.row_text(r);
      row.erase(row.find_last_not_of(' ') + 1);
      shown_lines.push_back(utf8_of_cp437(row));
    }
  }

  // Writes the screen as last drawn onto the terminal's own screen, ready for its prompt.
  void leave_lines_on_terminal() const {
    for (const std::string& line : shown_lines) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }

  // One cell of the screen on the terminal's row and column (from 0); `mark` shows it in
  // reverse video, a blank as `mark_glyph`.
  void draw_cell(int terminal_row, int column, const TextScreen::Cell& cell, bool mark = false,
                 unsigned char mark_glyph = ' ') {
    const unsigned char ch = mark && (cell.ch == ' ' || cell.ch == 0) ? mark_glyph : cell.ch;
    wchar_t text[2] = {static_cast<wchar_t>(cp437_glyph(ch)), L'\0'};
    short pair = 0;
    attr_t a = attributes(cell.colour, &pair);
    if (mark) a = (a & ~static_cast<attr_t>(A_INVIS)) | A_REVERSE;
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    mvadd_wch(terminal_row, column, &cc);  // the last cell of the terminal reports an error: no room to advance
  }

  // The screen's rows that the terminal shows (shown_rows.h): all 25, or on a terminal of
  // fewer rows a window of them, whose edge row next to hidden rows that hold text is marked in
  // its last column, in reverse video (a blank there as an arrow pointing to them).
  void draw_screen(const TextScreen& screen) {
    if (redraw_all) {
      clearok(curscr, TRUE);
      erase();
    }
    const RowsToShow facts = rows_to_show(screen, redraw_all || !drawn_cells ? nullptr : &*drawn_cells);
    shown_rows = choose_shown_rows(LINES, facts, shown_rows.top);
    for (int r = shown_rows.top; r <= shown_rows.bottom(); ++r)
      for (int c = 1; c <= TextScreen::kColumns; ++c) draw_cell(r - shown_rows.top, c - 1, screen.cell(r, c));
    constexpr unsigned char kUpArrow = 0x1E, kDownArrow = 0x1F;  // the PC's triangles
    constexpr int kLast = TextScreen::kColumns;
    if (shown_rows.text_above) draw_cell(0, kLast - 1, screen.cell(shown_rows.top, kLast), true, kUpArrow);
    if (shown_rows.text_below)
      draw_cell(shown_rows.count - 1, kLast - 1, screen.cell(shown_rows.bottom(), kLast), true, kDownArrow);
    drawn_cells = cells_of(screen);
    const int column = std::min(screen.cursor_column(), static_cast<int>(TextScreen::kColumns));
    move(screen.cursor_row() - shown_rows.top, column - 1);
    refresh();
  }

  // The graphics screen's notice on the terminal; while a line is typed, the line below it.
  void draw_graphics_notice(bool typing) {
    fit_to_size();
    if (live_graphics.draw(*graphics_files.screen(), typing, redraw_all)) {
      notice_drawn = true;
      redraw_all = false;
      return;
    }
    // A line being typed changes the drawing at every key: it is saved when the line is done.
    const bool saved = !typing && graphics_files.refresh();
    const GraphicsScreen* g = graphics_files.screen();
    if (!saved && notice_drawn && !typing && !redraw_all) return;
    clearok(curscr, redraw_all ? TRUE : FALSE);
    erase();
    const std::string notice = busy_line.empty() ? graphics_files.notice() : graphics_files.status();
    attrset(A_NORMAL);
    mvaddnstr(0, 0, notice.c_str(), COLS);
    if (typing || graphics_files.line_awaited()) {
      std::string row = g->text_row(g->cursor_row());
      row.erase(row.find_last_not_of(' ') + 1);
      mvaddstr(2, 0, utf8_of_cp437(row).c_str());
      move(2, std::min(g->cursor_column(), COLS) - 1);
    } else {
      if (!live_graphics.fallback_reason().empty())
        mvaddnstr(1, 0, ("(" + live_graphics.fallback_reason() + ")").c_str(), COLS);
      if (!busy_line.empty()) mvaddnstr(2, 0, busy_line.c_str(), COLS);
      move(0, std::min(static_cast<int>(notice.size()), COLS - 1));
    }
    refresh();
    notice_drawn = true;
    redraw_all = false;
  }

  // Brings the terminal up to date with the screen: only when something changed.
  void bring_up_to_date(const TextScreen& screen) {
    fit_to_size();
    if (graphics_files.screen() != nullptr) {
      draw_graphics_notice(false);
      return;
    }
    if (!bells_known) {
      shown_bells = 0;
      bells_known = true;
    }
    if (screen.bell_count() != shown_bells) {
      shown_bells = screen.bell_count();
      beep();
    }
    if (too_small()) {
      draw_small_message();
      redraw_all = true;
      return;
    }
    const bool changed = redraw_all || screen.revision() != shown_revision ||
                         screen.cursor_row() != shown_row || screen.cursor_column() != shown_column;
    if (!changed) return;
    draw_screen(screen);
    remember_lines(screen);
    redraw_all = false;
    shown_revision = screen.revision();
    shown_row = screen.cursor_row();
    shown_column = screen.cursor_column();
  }

  // One key from the terminal (bytes, not wide characters: a byte that is not UTF-8 must reach
  // the program too), or ERR. `wait_ms` -1 waits until a key comes or the terminal changes its
  // size (KEY_RESIZE): the size signal is let through only while the wait itself runs, so it
  // cannot come between the look at the keys and the wait. `interrupted`: the wait ended by a
  // signal, not by the terminal.
  int read_key(int wait_ms, bool& interrupted) {
    interrupted = false;
    errno = 0;
    if (wait_ms >= 0) {
      timeout(wait_ms);
      const int key = getch();
      interrupted = errno == EINTR;
      return key;
    }
    forget_resize();
    timeout(0);
    const int key = getch();  // keys the library holds already (put back, or a change of size)
    if (key != ERR) return key;
    sigset_t size_signal, before;
    sigemptyset(&size_signal);
    sigaddset(&size_signal, SIGWINCH);
    ::sigprocmask(SIG_BLOCK, &size_signal, &before);
    if (!resize_arrived()) {
      sigset_t while_waiting = before;
      sigdelset(&while_waiting, SIGWINCH);
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::ppoll(&p, 1, nullptr, &while_waiting) < 0) interrupted = errno == EINTR;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (resize_arrived()) interrupted = true;
    errno = 0;
    return getch();
  }

  // Reads one terminal key (waiting or not) and queues its PC bytes. Returns false when no key
  // was there.
  bool take_key(bool wait) {
    if (live_graphics.take_window_keys(pending)) return true;  // keys pressed in the window
    const int wait_ms = wait ? live_graphics.key_wait_ms() : 0;
    bool interrupted = false;
    const int key = read_key(wait_ms, interrupted);
    if (key == ERR) {
      // A terminal that has gone away gives nothing but errors: its input has ended, which
      // ends the program as CTRL-BREAK does, instead of spinning here for ever.
      if (wait_ms < 0 && !interrupted && ++failed_reads > kFailedReadsBeforeEnd) throw ProgramBreak{};
      return false;
    }
    failed_reads = 0;
    if (key >= KEY_MIN) {
      if (key == KEY_RESIZE) {
        fit_to_size();
        redraw_all = true;
        return true;
      }
      if (key == KEY_BREAK) throw ProgramBreak{};
      if (too_small()) return true;
      for (int b : pc_bytes_for_function_key(key)) pending.push_back(b);
      return true;
    }
    if (key == kCtrlC) throw ProgramBreak{};
    if (too_small()) return true;  // keys wait until the screen can be seen
    if (key == 127) {
      pending.push_back(8);  // the Backspace key of most terminals
    } else if (key < 0x80) {
      pending.push_back(key);
    } else {
      pending.push_back(typed_character(key));
    }
    return true;
  }

  // The PC byte of the UTF-8 character that begins with `lead`: its continuation bytes follow
  // at once; bytes that turn out not to belong to it are read again as keys of their own.
  int typed_character(int lead) {
    constexpr int kContinuationWaitMs = 30;
    std::string bytes(1, static_cast<char>(lead));
    timeout(kContinuationWaitMs);
    while (bytes.size() < 4) {
      const int next = getch();
      if (next == ERR) break;
      if (next < 0x80 || next > 0xBF) {
        ungetch(next);
        break;
      }
      bytes += static_cast<char>(next);
    }
    const TypedCharacter typed = cp437_from_utf8(bytes);
    for (size_t i = bytes.size(); i > typed.length; --i) ungetch(static_cast<unsigned char>(bytes[i - 1]));
    return typed.byte;
  }

  int pop() {
    const int b = pending.front();
    pending.pop_front();
    return b;
  }
};

TerminalFrontEnd::TerminalFrontEnd(std::string screens_folder, LiveDisplaySettings display, ScreenNaming naming)
    : impl_(std::make_unique<Impl>(std::move(screens_folder), display, std::move(naming))) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("the terminal front end needs a terminal on standard input and output");
  choose_locale();
  install_signal_rescue();
  if (::tcgetattr(STDIN_FILENO, &impl_->original) != 0)
    throw std::runtime_error("cannot read the terminal's settings");
  impl_->terminal = newterm(nullptr, stdout, stdin);
  if (impl_->terminal == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal of type '") + (term ? term : "") + "'");
  }
  set_term(impl_->terminal);
  note_resizes();
  if (!has_cursor_addressing()) {
    endwin();
    delscreen(impl_->terminal);
    stop_noting_resizes();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &impl_->original);
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("the terminal of type '") + (term ? term : "") +
                             "' cannot show the program: it cannot place the cursor");
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(50);
  scrollok(stdscr, FALSE);
  impl_->init_colours();

  append_capability(impl_->reset, "sgr0");
  append_capability(impl_->reset, "cnorm");
  append_capability(impl_->reset, "rmkx");
  append_capability(impl_->reset, "rmcup");
  arm_terminal_rescue(impl_->original, impl_->reset);
  impl_->ask_to_grow();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  disarm_terminal_rescue();
  if (!impl_->suspended) {
    endwin();
    impl_->leave_lines_on_terminal();
  }
  give_back_terminal_size();
  delscreen(impl_->terminal);
  stop_noting_resizes();
}

int TerminalFrontEnd::wait_byte(const TextScreen& screen) {
  for (;;) {
    if (!impl_->pending.empty()) return impl_->pop();
    impl_->bring_up_to_date(screen);
    impl_->take_key(true);
  }
}

int TerminalFrontEnd::next_line_byte(const TextScreen& screen) {
  if (impl_->graphics_files.screen() == nullptr) return wait_byte(screen);
  for (;;) {
    if (!impl_->pending.empty()) return impl_->pop();
    impl_->draw_graphics_notice(true);
    impl_->take_key(true);
  }
}

void TerminalFrontEnd::show_graphics(const GraphicsScreen* screen) {
  FrontEnd::show_graphics(screen);
  impl_->busy_line.clear();
  impl_->live_graphics.set_busy_line({});
  impl_->graphics_files.start(screen);
  impl_->live_graphics.start(screen);
  impl_->notice_drawn = false;
  impl_->redraw_all = true;  // the text screen (or the new notice) is drawn afresh
}

void TerminalFrontEnd::set_line_awaited(bool awaited) { impl_->graphics_files.set_line_awaited(awaited); }

void TerminalFrontEnd::show_busy_line(const std::string& text) {
  impl_->busy_line = text;
  impl_->live_graphics.set_busy_line(text);
  if (impl_->graphics_files.screen() == nullptr || impl_->suspended) return;
  impl_->notice_drawn = false;  // the notice is drawn again, with the line or without it
  impl_->draw_graphics_notice(false);
}

std::optional<int> TerminalFrontEnd::poll_byte(const TextScreen& screen) {
  if (impl_->pending.empty()) {
    impl_->bring_up_to_date(screen);
    while (impl_->take_key(false) && impl_->pending.empty()) impl_->bring_up_to_date(screen);
  }
  if (impl_->pending.empty()) return std::nullopt;
  return impl_->pop();
}

void TerminalFrontEnd::show(const TextScreen& screen) { impl_->bring_up_to_date(screen); }

void TerminalFrontEnd::suspend() {
  if (impl_->suspended) return;
  disarm_terminal_rescue();
  def_prog_mode();
  endwin();
  impl_->leave_lines_on_terminal();
  impl_->suspended = true;
}

void TerminalFrontEnd::resume() {
  if (!impl_->suspended) return;
  reset_prog_mode();
  impl_->suspended = false;
  arm_terminal_rescue(impl_->original, impl_->reset);
  impl_->redraw_all = true;
  refresh();
}

}  // namespace zenqaro
