/*
 * Draws the entry dialog from two tables, one of field rows and one of help texts, both indexed by
 * the field's place in EntryField. A step first shows its help, which ends by making the entry
 * window current again, and then draws its own row, which leaves the cursor where the prompt
 * begins. A preset or a reply taken from the clock is then written over that prompt. Nothing is
 * remembered here between calls; window, colour and cursor live in the TextScreen, so the order of
 * the calls matters.
 */
#include "entry/entry_screen.h"

#include <array>
#include <cstdio>
#include <string>

namespace zenqaro {

namespace {

// In the order of EntryField, since index_of uses the enumerator as the index; a field added or
// moved there must be added or moved here and in kHelp too. The tags show the numbers of the
// correction menu, and the two blank ones belong to fields that are changed together with the
// time. Labels are padded to 23 characters so that each row's prompt begins in column 27.
constexpr std::array<EntryRow, 8> kEntryRows{{
    {2, "*1*", "  QUESTION:            "},
    {3, "*2*", "  DATE: DD MON YEAR=   "},
    {4, "*3*", "  TIME: HH.MM=         "},
    {5, "   ", "  A.M. (A) OR P.M. (P) "},
    {6, "   ", "  TIME ZONE (IN HOURS) "},
    {7, "*6*", "  LONGITUDE: DDD.MM=   "},
    {8, "*7*", "  LATITUDE: DD.MM=     "},
    {9, "*8*", "  HOUSE SYSTEM =       "},
}};

constexpr std::string_view kClosingLine = "Hit 'RETURN' when you are finished entering your data.";

size_t index_of(EntryField field) { return static_cast<size_t>(field); }

}  // namespace

const EntryRow& entry_row(EntryField field) { return kEntryRows[index_of(field)]; }

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. In each entry the closing row lies above the window's bottom, which leaves a row
// for the line break written after the closing line.
const StepHelp& step_help(EntryField field) {
  static const std::array<StepHelp, 8> kHelp{{
      {{" Type in the question asked."}, 24, 22},
      {{" Type in the date the question was asked.", "",
        "Enter the date as in this example:  02 SEP 1990", "",
        "Don't forget the leading zero in the day.", "",
        "Your entry must have exactly 11 characters in it, including 2 spaces."},
       24, 22},
      {{" Type in the time the question was asked. ", "",
        "Enter the time like this example:  2:45, either A.M. or P.M.,  =  2.45",
        "                              OR  12:17, either A.M. or P.M.,  =  12.17", "",
        "Do not use 24 hour time. Do not enter A.M. or P.M."},
       24, 22, true},
      {{" Type in either 'A' for an A.M. birth or 'P' for a P.M. birth"}, 24, 22},
      {{" Enter the time zone corresponding to the time the question was asked.", "",
        "Enter the time zone accordingly:",
        "GMT = '0.00' or '0'     EST = CDT = '5.00' or '5'    CST = MDT = '6.00' or '6'",
        "MST = PDT = '7.00' or '7'     PST = '8.00' or '8'", "",
        "In other words, enter the number of hours behind GMT your time is.", "",
        "For a time zone EAST of Greenwich:",
        "Enter a '-' before the time zone data entry (e.g. '-1.00' or '-1')."},
       24, 23},
      {{" Type in the geographical longitude.", "",
        "Enter the longitude using this information:",
        "For WEST longitude, enter such as '122.07' OR '74.20'",
        "For EAST longitude, enter such as '-14.40' OR '-00.37' OR '-113.45'", "",
        "Don't forget to enter leading or trailing zeroes.", "",
        "Your entry, if W longitude, must have either 5 OR 6 characters in it.", "",
        "Your entry, if E longitude, must have either 6 OR 7 characters in it."},
       25, 24},
      {{" Type in the geographical latitude.", "",
        "Enter the latitude using this information:",
        "For NORTH latitude, enter such as '41.52' OR '52.10' or '06.40'",
        "For SOUTH latitude, enter such as '-26.40' OR '-37.58' OR '-03.42'", "",
        "Don't forget to enter leading or trailing zeroes.", "",
        "Your entry, if N latitude, must have exactly 5 characters in it.",
        "Your entry, if S latitude, must have exactly 6 characters in it.",
        "Your entry must be no greater than 90 nor less than -90."},
       25, 24},
      {{" Type 'P' for Placidian houses.", "", "        Type 'R' for Regiomontanus houses.", "",
        "        Type 'K' for Koch houses."},
       25, 24},
  }};
  return kHelp[index_of(field)];
}

// The remainders hold each part to two digits, so the text fits its buffer.
std::string clock_text(const TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hours % 100, time.minutes % 100,
                time.seconds % 100);
  return text;
}

void show_step_help(TextScreen& screen, EntryField field, const TimeOfDay& computer_time) {
  const StepHelp& help = step_help(field);
  // The window is set before it is cleared, so that only the help goes and the entry rows above
  // keep their replies.
  screen.set_window(kHelpWindowTop, help.window_bottom);
  screen.clear_window();
  screen.set_colour(kDetailColour);
  screen.write("DETAIL:");
  screen.set_colour(kHelpColour);
  // Written without a line break, because it follows "DETAIL:" on the same row and the clock may
  // follow it in turn; new_line below ends the row for both cases.
  screen.write(help.lines.front());
  if (help.shows_clock) {
    screen.set_colour(kClockLabelColour);
    screen.write("Your computer time is: ");
    screen.set_colour(kClockColour);
    // Shows the time passed in instead of reading the clock here: ask_time uses that same value
    // for an empty reply, so the user gets the time that was on the screen.
    screen.write(clock_text(computer_time));
    screen.set_colour(kHelpColour);
  }
  screen.new_line();
  for (size_t i = 1; i < help.lines.size(); ++i) screen.write_line(help.lines[i]);
  screen.locate(help.closing_row, 1);
  screen.set_colour(kClosingColour);
  screen.write_line(kClosingLine);
  screen.set_colour(kTagColour);
  // The field's row is drawn next and belongs to the entry window, so the help window must not
  // stay current.
  screen.set_window(kEntryWindowTop, kEntryWindowBottom);
}

void write_entry_row(TextScreen& screen, EntryField field) {
  const EntryRow& row = entry_row(field);
  screen.locate(row.row, 1);
  // Blanks remove what an earlier pass left on the row, such as a longer reply. They also move the
  // cursor, hence the second locate.
  screen.write(std::string(field == EntryField::kQuestion ? 80 : 79, ' '));
  screen.locate(row.row, 1);
  screen.set_colour(kTagColour);
  screen.write(row.tag);
  screen.set_colour(kLabelColour);
  screen.write(row.label);
  screen.set_colour(kReplyColour);
}

// Text goes to column 29. A number goes to column 28 with its sign or blank, so the 7 of " 74.00"
// still stands in column 29. The lowest field row is 9, so the line break after the text stays
// inside the entry window, which ends at row 11.
void write_preset(TextScreen& screen, EntryField field, int column, std::string_view text) {
  screen.locate(entry_row(field).row, column);
  screen.set_colour(kReplyColour);
  screen.write_line(text);
}

}  // namespace zenqaro
