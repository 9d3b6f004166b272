/*
 * Builds the size request and scroll region as bytes for the caller to send; nothing is written to
 * the terminal here.
 */
#include "platform/display/terminal_size.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>

#include "platform/display/terminal_capability.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

std::string window_size_request(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

std::string whole_terminal_scroll_region(int rows) {
  const char* csr = terminal_capability("csr");
  if (csr == nullptr) return {};
  // The capability counts rows from 0, so 25 rows give 0 to 24; max keeps the last row from going
  // negative.
  const char* region = tiparm(csr, 0, std::max(rows, 1) - 1);
  return region != nullptr ? std::string(region) : std::string();
}

TerminalSize size_to_ask_for(TerminalSize now) {
  return {std::max(now.rows, TextScreen::kRows), std::max(now.columns, TextScreen::kColumns)};
}

}  // namespace zenqaro
