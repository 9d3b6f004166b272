// Which rows of the 80x25 screen a terminal of 23 or 24 rows shows: the window holds the cursor,
// hides as little of what is being written and then of any text as it can, and stays where it
// was when nothing else decides.
#include "platform/display/shown_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zenqaro {
namespace {

// Rows first..last (from 1) set.
std::bitset<TextScreen::kRows> rows_from(int first, int last) {
  std::bitset<TextScreen::kRows> rows;
  for (int r = first; r <= last; ++r) rows[static_cast<size_t>(r - 1)] = true;
  return rows;
}

struct WindowCase {
  const char* name;
  int terminal_rows;
  RowsToShow rows;
  int previous_top;
  ShownRows shown;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ShownRowsChoice : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ShownRowsChoice, FollowsTheCursorAndWhatIsWritten) {
  const WindowCase& c = GetParam();
  const ShownRows shown = choose_shown_rows(c.terminal_rows, c.rows, c.previous_top);
  EXPECT_EQ(shown.top, c.shown.top);
  EXPECT_EQ(shown.count, c.shown.count);
  EXPECT_EQ(shown.text_above, c.shown.text_above);
  EXPECT_EQ(shown.text_below, c.shown.text_below);
  EXPECT_GE(c.rows.cursor_row, shown.top) << "the cursor's row is shown";
  EXPECT_LE(c.rows.cursor_row, shown.bottom()) << "the cursor's row is shown";
}

// The title screen: text on rows 2 to 24, the cursor after row 24's text; everything changed.
const RowsToShow kTitle{24, rows_from(2, 24), rows_from(1, 25)};
// A report page that fills every row, the cursor at its foot.
const RowsToShow kFullPage{25, rows_from(1, 25), rows_from(1, 25)};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownRowsChoice,
    ::testing::Values(
        WindowCase{"ATerminalOf25RowsShowsThemAll", 25, kFullPage, 1, {1, 25, false, false}},
        WindowCase{"ATallerOneToo", 40, kFullPage, 1, {1, 25, false, false}},
        // Rows 1 and 25 are blank: on 24 rows either may go, and the window stays at the top.
        WindowCase{"TheTitleOn24RowsHidesABlankRow", 24, kTitle, 1, {1, 24, false, false}},
        WindowCase{"TheTitleOn23RowsHidesTheTwoBlankRows", 23, kTitle, 1, {2, 23, false, false}},
        WindowCase{"AFullPageHidesItsFirstRowsAndMarksThem", 24, kFullPage, 1, {2, 24, true, false}},
        WindowCase{"TheCursorAtTheTopHidesTheLastRows", 23, RowsToShow{1, rows_from(1, 25), rows_from(1, 25)}, 3,
                   {1, 23, false, true}},
        // Text on rows 1 to 25, rows 20 to 25 just written and the cursor on row 20: every
        // window hides two rows of text, but only the lowest one none of the new rows.
        WindowCase{"WhatIsWrittenIsShownBeforeOlderText", 23, RowsToShow{20, rows_from(1, 25), rows_from(20, 25)}, 1,
                   {3, 23, true, false}},
        // Nothing decides between the windows: the one shown before stays.
        WindowCase{"TheWindowStaysWhereItWas", 24, RowsToShow{12, rows_from(3, 20), rows_from(12, 12)}, 2,
                   {2, 24, false, false}},
        // The cursor below everything: the window goes down to it, text or no text.
        WindowCase{"TheCursorIsAlwaysShown", 23, RowsToShow{25, rows_from(1, 10), rows_from(1, 25)}, 1,
                   {3, 23, true, false}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(ShownRows, TheScreensRowsAreReadForTextAndChanges) {
  TextScreen screen;
  screen.locate(3, 80);
  screen.write("x");
  const ScreenCells drawn = cells_of(screen);
  screen.locate(7, 1);
  screen.write("y");
  screen.locate(12, 5);
  const RowsToShow rows = rows_to_show(screen, &drawn);
  EXPECT_EQ(rows.cursor_row, 12);
  EXPECT_EQ(rows.text, rows_from(3, 3) | rows_from(7, 7));
  EXPECT_EQ(rows.changed, rows_from(7, 7));
  EXPECT_EQ(rows_to_show(screen, nullptr).changed, rows_from(1, 25)) << "without a drawing every row is new";
}

}  // namespace
}  // namespace zenqaro
