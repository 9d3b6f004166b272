/*
 * Picks which rows of the text screen a shorter terminal shows. rows_to_show reduces the screen,
 * compared with the cells last drawn, to one bit a row for text and for change; choose_shown_rows
 * then scores the possible windows on those bits. cells_of takes the copy that a later comparison
 * needs.
 */
#include "platform/display/shown_rows.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace zenqaro {

namespace {

// A zero byte counts as a blank too.
bool blank(unsigned char ch) { return ch == ' ' || ch == 0; }

bool row_has_text(const TextScreen& screen, int row) {
  for (int c = 1; c <= TextScreen::kColumns; ++c)
    if (!blank(screen.cell(row, c).ch)) return true;
  return false;
}

bool row_differs(const TextScreen& screen, const ScreenCells& drawn, int row) {
  for (int c = 1; c <= TextScreen::kColumns; ++c) {
    const TextScreen::Cell& now = screen.cell(row, c);
    const TextScreen::Cell& before = drawn[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)];
    // A change of colour alone counts as a change.
    if (now.ch != before.ch || now.colour != before.colour) return true;
  }
  return false;
}

}  // namespace

ShownRows choose_shown_rows(int terminal_rows, const RowsToShow& rows, int previous_top) {
  constexpr int kRows = TextScreen::kRows;
  if (terminal_rows >= kRows) return {};
  const int count = std::max(terminal_rows, 1);
  const int cursor = std::clamp(rows.cursor_row, 1, kRows);
  // The tops between these two keep the cursor in view and the window within the screen. With 23
  // rows and the cursor on row 10 they are 1 to 3; with it on row 25, only 3.
  const int lowest_top = std::max(1, cursor - count + 1);
  const int highest_top = std::min(cursor, kRows - count + 1);
  const std::bitset<kRows> changed_text = rows.text & rows.changed;
  auto hidden = [&](const std::bitset<kRows>& marked, int top) {
    int n = 0;
    for (int r = 1; r <= kRows; ++r)
      if (marked[static_cast<size_t>(r - 1)] && (r < top || r >= top + count)) ++n;
    return n;
  };
  int best_top = lowest_top;
  auto best_score = std::make_tuple(kRows + 1, 0, 0);
  for (int top = lowest_top; top <= highest_top; ++top) {
    // Tuples compare from the left, so a later count matters only when the earlier ones are equal.
    // On a full tie the strict "<" keeps the higher window.
    const auto score = std::make_tuple(hidden(changed_text, top), hidden(rows.text, top), std::abs(top - previous_top));
    if (top == lowest_top || score < best_score) {
      best_score = score;
      best_top = top;
    }
  }
  ShownRows shown{best_top, count};
  for (int r = 1; r <= kRows; ++r) {
    if (!rows.text[static_cast<size_t>(r - 1)]) continue;
    if (r < shown.top) shown.text_above = true;
    if (r > shown.bottom()) shown.text_below = true;
  }
  return shown;
}

ScreenCells cells_of(const TextScreen& screen) {
  ScreenCells cells{};
  for (int r = 1; r <= TextScreen::kRows; ++r)
    for (int c = 1; c <= TextScreen::kColumns; ++c)
      cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = screen.cell(r, c);
  return cells;
}

RowsToShow rows_to_show(const TextScreen& screen, const ScreenCells* drawn) {
  RowsToShow rows;
  rows.cursor_row = screen.cursor_row();
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    rows.text[static_cast<size_t>(r - 1)] = row_has_text(screen, r);
    rows.changed[static_cast<size_t>(r - 1)] = drawn == nullptr || row_differs(screen, *drawn, r);
  }
  return rows;
}

}  // namespace zenqaro
