// The dialog's screen: the entry window (rows 1-11) with one row per field, and the help
// window below it that explains the field being asked.
#pragma once

#include <string_view>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/colours.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

enum class EntryField { kQuestion, kDate, kTime, kMeridiem, kZone, kLongitude, kLatitude,
                        kHouseSystem };

constexpr int kEntryWindowTop = 1;
constexpr int kEntryWindowBottom = 11;
constexpr int kHelpWindowTop = 12;
// Tag and label fill columns 1-26; the prompt "? " stands in 27-28, the reply starts at 29.
constexpr int kPromptColumn = 27;
constexpr int kReplyColumn = 29;
// A preset number is written where the prompt's blank would stand, so that its sign (a blank
// for a positive value) takes column 28 and its digits start at the reply's column.
constexpr int kPresetNumberColumn = 28;

constexpr int kTagColour = LIGHT_GREEN;
constexpr int kLabelColour = YELLOW;
constexpr int kReplyColour = WHITE;
constexpr int kDetailColour = LIGHT_RED;
constexpr int kHelpColour = LIGHT_CYAN;
constexpr int kClosingColour = LIGHT_BLUE;
constexpr int kClockLabelColour = LIGHT_MAGENTA + BLINK;
constexpr int kClockColour = WHITE;

struct EntryRow {
  int row;
  std::string_view tag;
  std::string_view label;
};
const EntryRow& entry_row(EntryField field);

// The help of one step: its lines (the first follows "DETAIL:"; an empty one is an empty
// line), the last row of its help window and the row of the closing line.
struct StepHelp {
  std::vector<std::string_view> lines;
  int window_bottom;
  int closing_row;
  bool shows_clock = false;  // the first line goes on with the computer's time of day
};
const StepHelp& step_help(EntryField field);

// "HH:MM:SS" of the 24-hour clock.
std::string clock_text(const TimeOfDay& time);

// Clears the step's help window and writes its help and closing line (the time step's with the
// computer time given); then makes the entry window current in the tag colour, for the field's
// row.
void show_step_help(TextScreen& screen, EntryField field, const TimeOfDay& computer_time);
// Clears the field's row and writes its tag and label; the cursor waits at the prompt's
// column in the reply colour.
void write_entry_row(TextScreen& screen, EntryField field);
// Writes a preset value on the field's row at `column`, in the reply colour, in place of a
// typed reply.
void write_preset(TextScreen& screen, EntryField field, int column, std::string_view text);

}  // namespace zenqaro
