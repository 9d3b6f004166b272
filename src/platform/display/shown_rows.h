// Which rows of the 80x25 text screen a terminal of fewer rows shows (24 on most terminal
// emulators as they open, 23 in a tmux pane over its status line), so that the program runs
// there too with a window of the screen that follows what is being written.
//
// The rule: the window holds the cursor's row. Of the windows that do, it is the one that hides
// the fewest rows that hold text and have changed since the terminal was last drawn (what is
// being written), then the fewest rows that hold text at all, then the one nearest to the window
// shown before, so that it does not jump about; the top one at the start. On the terminal the
// edge row next to hidden rows that hold text is marked (terminal_front_end.h).
#pragma once

#include <array>
#include <bitset>

#include "platform/machine/text_screen.h"

namespace zenqaro {

// The fewest rows a terminal must have to show the program. The screens that stand still (the
// title, the chart-entry dialog and its correction menu, the menu with its notes) keep their
// text within 23 rows, the title's rows 2 to 24 being the tallest: on 23 rows the rule shows
// each of them whole, and only a report page that fills all 25 rows hides its first rows. On
// fewer, a screen would lose lines of its own text (the title, or the dialog's help under its
// replies), so a smaller terminal is asked to grow instead.
inline constexpr int kFewestTerminalRows = 23;

// `count` rows of the screen from `top` on, the first on the terminal's first row, and whether
// rows that hold text are hidden above and below them.
struct ShownRows {
  int top = 1;
  int count = TextScreen::kRows;
  bool text_above = false, text_below = false;
  int bottom() const { return top + count - 1; }
  bool operator==(const ShownRows&) const = default;
};

// What the choice looks at in the screen's rows; bit r - 1 stands for row r.
struct RowsToShow {
  int cursor_row = 1;
  std::bitset<TextScreen::kRows> text;     // rows that hold a character other than a blank
  std::bitset<TextScreen::kRows> changed;  // rows that changed since the terminal was last drawn
};

// The window for a terminal of `terminal_rows` rows: the whole screen on 25 or more, else the
// rule's window of that many rows; `previous_top` is the top of the window shown before.
ShownRows choose_shown_rows(int terminal_rows, const RowsToShow& rows, int previous_top);

// The screen's cells, as the terminal was last drawn with them.
using ScreenCells = std::array<std::array<TextScreen::Cell, TextScreen::kColumns>, TextScreen::kRows>;
ScreenCells cells_of(const TextScreen& screen);

// The facts of `screen` for the choice, its rows compared with `drawn` (every row counts as
// changed when `drawn` is null).
RowsToShow rows_to_show(const TextScreen& screen, const ScreenCells* drawn);

}  // namespace zenqaro
