// The terminal's size as the program asks for it and keeps the terminal fitted to it.
//
// - A terminal smaller than 80x25 is asked to grow to at least 80x25 with the xterm
//   window-size request (XTWINOPS 8); a terminal that does not allow it ignores the request
//   and keeps its size. The request is not sent inside tmux or screen, which do not pass it on.
// - After any change of size the scroll region is set to the whole terminal again: a terminal
//   may keep the region of its old size (foot does), and a picture drawn from the top row would
//   then scroll within the old rows.
#pragma once

#include <string>

namespace zenqaro {

// The request to make the terminal's text area `rows` x `columns` cells.
std::string window_size_request(int rows, int columns);

// The bytes that make the scroll region the whole terminal of `rows` rows (the terminal's csr
// capability, which also homes the cursor); empty when the terminal has none. Needs the
// terminal's description loaded (ncurses' newterm).
std::string whole_terminal_scroll_region(int rows);

// The size the program asks a terminal of `rows` x `columns` to grow to: at least 80x25.
struct TerminalSize {
  int rows = 0, columns = 0;
  bool operator==(const TerminalSize&) const = default;
};
TerminalSize size_to_ask_for(TerminalSize now);

}  // namespace zenqaro
