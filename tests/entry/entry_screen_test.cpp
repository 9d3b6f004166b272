// What the dialog shows: entry rows, help windows, presets, the correction menu and the
// computing notice, cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_fixture.h"

namespace zenqaro::entry_testing {
namespace {

// Compared both as a row's text and, through its length, as the span of columns whose colour is
// tested, so a change of wording moves both checks together.
const std::string kClosing = "Hit 'RETURN' when you are finished entering your data.";

// What the screen must hold while one step waits for its reply. The tag and label may take at most
// 26 characters, since the prompt stands in column 27, and the help must end above the closing
// row, because a help line expected on that row would be compared in place of the closing line.
struct StepScreen {
  Step step;
  int row;
  std::string tag_and_label;
  std::vector<std::string> help;  // rows from 12
  int closing_row;
};

// Indexed by Step elsewhere in these tests, so the entries must stand in the order of the enum; an
// entry out of place would check one step against another's row and help.
const std::vector<StepScreen> kStepScreens = {
    {kQuestion, 2, "*1*  QUESTION:", {"DETAIL: Type in the question asked."}, 22},
    {kDate,
     3,
     "*2*  DATE: DD MON YEAR=",
     {"DETAIL: Type in the date the question was asked.", "",
      "Enter the date as in this example:  02 SEP 1990", "",
      "Don't forget the leading zero in the day.", "",
      "Your entry must have exactly 11 characters in it, including 2 spaces."},
     22},
    {kTime,
     4,
     "*3*  TIME: HH.MM=",
     {"DETAIL: Type in the time the question was asked. Your computer time is: 09:05:07", "",
      "Enter the time like this example:  2:45, either A.M. or P.M.,  =  2.45",
      "                              OR  12:17, either A.M. or P.M.,  =  12.17", "",
      "Do not use 24 hour time. Do not enter A.M. or P.M."},
     22},
    {kMeridiem,
     5,
     "     A.M. (A) OR P.M. (P)",
     {"DETAIL: Type in either 'A' for an A.M. birth or 'P' for a P.M. birth"},
     22},
    {kZone,
     6,
     "     TIME ZONE (IN HOURS)",
     {"DETAIL: Enter the time zone corresponding to the time the question was asked.", "",
      "Enter the time zone accordingly:",
      "GMT = '0.00' or '0'     EST = CDT = '5.00' or '5'    CST = MDT = '6.00' or '6'",
      "MST = PDT = '7.00' or '7'     PST = '8.00' or '8'", "",
      "In other words, enter the number of hours behind GMT your time is.", "",
      "For a time zone EAST of Greenwich:",
      "Enter a '-' before the time zone data entry (e.g. '-1.00' or '-1')."},
     23},
    {kLongitude,
     7,
     "*6*  LONGITUDE: DDD.MM=",
     {"DETAIL: Type in the geographical longitude.", "",
      "Enter the longitude using this information:",
      "For WEST longitude, enter such as '122.07' OR '74.20'",
      "For EAST longitude, enter such as '-14.40' OR '-00.37' OR '-113.45'", "",
      "Don't forget to enter leading or trailing zeroes.", "",
      "Your entry, if W longitude, must have either 5 OR 6 characters in it.", "",
      "Your entry, if E longitude, must have either 6 OR 7 characters in it."},
     24},
    {kLatitude,
     8,
     "*7*  LATITUDE: DD.MM=",
     {"DETAIL: Type in the geographical latitude.", "",
      "Enter the latitude using this information:",
      "For NORTH latitude, enter such as '41.52' OR '52.10' or '06.40'",
      "For SOUTH latitude, enter such as '-26.40' OR '-37.58' OR '-03.42'", "",
      "Don't forget to enter leading or trailing zeroes.", "",
      "Your entry, if N latitude, must have exactly 5 characters in it.",
      "Your entry, if S latitude, must have exactly 6 characters in it.",
      "Your entry must be no greater than 90 nor less than -90."},
     24},
    {kHouse,
     9,
     "*8*  HOUSE SYSTEM =",
     {"DETAIL: Type 'P' for Placidian houses.", "", "        Type 'R' for Regiomontanus houses.",
      "", "        Type 'K' for Koch houses."},
     24},
};

// The screen of a step waiting for its reply: its row with tag, label and prompt in their
// colours, the rows above it filled, the help text and closing line in theirs.
void expect_step_screen(const EntryRun& run, const StepScreen& s) {
  // The label is filled with blanks to column 26: "*1*  QUESTION:" has 14 characters and gets 12
  // blanks. A label over 26 characters would wrap the unsigned count round to a huge one. The
  // blank after "?" is trimmed by row(), so the colour of column 28 and the cursor's column stand
  // in for it.
  EXPECT_EQ(run.row(s.row),
            s.tag_and_label + std::string(28 - 2 - s.tag_and_label.size(), ' ') + "?");
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(run.colour(s.row, c), 10) << c;
  // The label's colour runs on through the blanks up to the prompt, whatever the label's length.
  for (int c = 4; c <= 26; ++c) EXPECT_EQ(run.colour(s.row, c), 14) << c;
  EXPECT_EQ(run.colour(s.row, 27), 15);
  EXPECT_EQ(run.colour(s.row, 28), 15);
  // The row was cleared in the tag colour, over all 80 columns for the question and over 79
  // for the others (column 80 keeps the colour in which the screen was cleared).
  EXPECT_EQ(run.colour(s.row, 79), 10);
  EXPECT_EQ(run.colour(s.row, 80), s.step == kQuestion ? 10 : 7);
  EXPECT_EQ(run.screen.cursor_row(), s.row);
  EXPECT_EQ(run.screen.cursor_column(), 29);
  // The entry rows 1 to 11 form the scrolling window, which leaves the help from row 12 down
  // outside it.
  EXPECT_EQ(run.screen.window_top(), 1);
  EXPECT_EQ(run.screen.window_bottom(), 11);

  // Rows with neither help nor closing line must be empty, which catches text left by the step
  // before. The house step, for example, has help on rows 12 to 16 and must show nothing on 17 to
  // 23, where the longer latitude help stood.
  for (int r = 12; r <= 25; ++r) {
    const size_t i = static_cast<size_t>(r - 12);
    const std::string want =
        i < s.help.size() ? s.help[i] : (r == s.closing_row ? kClosing : std::string());
    EXPECT_EQ(run.row(r), want) << "row " << r;
  }
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(run.colour(12, c), 12);
  EXPECT_EQ(run.colour(12, 8), 11);
  // Starts at the second help line because row 12 mixes colours. Column 1 is tested even where the
  // line begins with blanks, so the indentation must carry the help colour too; empty lines are
  // passed over.
  for (size_t i = 1; i < s.help.size(); ++i) {
    if (!s.help[i].empty()) {
      EXPECT_EQ(run.colour(12 + static_cast<int>(i), 1), 11);
    }
  }
  for (int c = 1; c <= static_cast<int>(kClosing.size()); ++c)
    EXPECT_EQ(run.colour(s.closing_row, c), 9);
}

TEST(EntryScreen, EachStepWaitsAtColumn29OfItsRowUnderItsHelp) {
  for (const auto& s : kStepScreens) {
    SCOPED_TRACE(s.tag_and_label);
    // The keys end just before this step's reply, so the run stops with the dialog waiting there
    // and finished still false.
    const EntryRun run(replies_before(s.step));
    ASSERT_FALSE(run.finished);
    expect_step_screen(run, s);
    // The replies so far stand on their rows, in the reply colour.
    for (size_t before = 0; before < s.step; ++before) {
      const int row = kStepScreens[before].row;
      std::string reply = kStandardReplies[before];
      // The script's reply ends in the RETURN key, which leaves no character on the row.
      reply.pop_back();
      EXPECT_EQ(run.row(row, 27), "? " + reply);
      EXPECT_EQ(run.colour(row, 29), 15);
    }
    // Steps not yet reached must have written nothing in the rest of the entry window.
    for (int r = s.row + 1; r <= 11; ++r) EXPECT_EQ(run.row(r), "") << r;
  }
}

TEST(EntryScreen, ComputerTimeBlinksBesideTheTimeHelp) {
  const EntryRun run(replies_before(kTime));
  // "DETAIL:" and the help fill columns 1-49, the blinking label 50-72, the clock 73-80.
  for (int c = 50; c <= 72; ++c) EXPECT_EQ(run.colour(12, c), 29) << c;
  for (int c = 73; c <= 80; ++c) EXPECT_EQ(run.colour(12, c), 15) << c;
  // Row 15 is the help line that starts with 30 blanks; its first cell shows that the help colour
  // is taken up again after the clock.
  EXPECT_EQ(run.colour(15, 1), 11);
}

TEST(EntryScreen, RefusedReplyAsksAgainSilentlyOnAFreshRow) {
  // One reply per step that reads as a single field but breaks that step's rule: a day without its
  // leading zero, an hour past 12, a letter not on offer, a zone out of range, a longitude of four
  // characters, a latitude over 90. The question has no entry here.
  const std::vector<std::pair<Step, std::string>> refusals = {
      {kDate, "2 SEP 1990"}, {kTime, "13.00"},     {kMeridiem, "M"}, {kZone, "13"},
      {kLongitude, "74.2"},  {kLatitude, "90.01"}, {kHouse, "Q"},
  };
  for (const auto& [step, reply] : refusals) {
    SCOPED_TRACE(reply);
    const EntryRun run(replies_before(step) + reply + "\n");
    ASSERT_FALSE(run.finished);
    // The same check as for a first asking, so the refused text must be gone from the row and the
    // cursor back in column 29.
    expect_step_screen(run, kStepScreens[step]);
    EXPECT_EQ(run.screen.bell_count(), 0);
    EXPECT_EQ(run.row(kStepScreens[step].row + 1), "");
  }
}

// Unlike a refused reply, which is wiped and asked again in place, this one stays visible: the
// message goes on the next row and a bare prompt on the one after. For the zone on row 6 these are
// rows 7 and 8, the rows of longitude and latitude.
TEST(EntryScreen, ReplyTheConsoleCannotTakeIsRedoneOnTheNextLines) {
  struct Case {
    Step step;
    std::string reply;
  };
  // A comma outside double quotes makes two fields; the zone must be one number.
  for (const Case& c : {Case{kQuestion, "WHEN, WHERE?"}, Case{kDate, "02 SEP, 1990"},
                        Case{kZone, "five"}, Case{kZone, "5 hours"}, Case{kZone, "5,0"}}) {
    SCOPED_TRACE(c.reply);
    const EntryRun run(replies_before(c.step) + c.reply + "\n");
    const int row = kStepScreens[c.step].row;
    EXPECT_EQ(run.row(row, 27), "? " + c.reply);
    EXPECT_EQ(run.row(row + 1), "Redo from start");
    EXPECT_EQ(run.row(row + 2), "?");
    // The new prompt starts at the left edge, so the reply begins in column 3 and not in 29.
    EXPECT_EQ(run.screen.cursor_row(), row + 2);
    EXPECT_EQ(run.screen.cursor_column(), 3);
  }
}

// A reply of any length stays on its row: while it is typed the row shows its last characters
// up to column 80, and the rows below (the other fields) are never written over.
TEST(EntryScreen, ALongReplyStaysOnItsRow) {
  std::string question;
  for (int i = 0; question.size() < 5000; ++i) question += "word" + std::to_string(i) + " ";
  // Ends in a character that is not a blank, because row() trims trailing blanks and the
  // comparison of the last 52 characters would then fail.
  question += "end?";
  const EntryRun run(question + "\n");
  EXPECT_EQ(run.chart.question_text, question);
  // Columns 29 to 80 hold 52 characters, so the row keeps the last 52 of the reply while the chart
  // keeps the whole text.
  EXPECT_EQ(run.row(2), "*1*  QUESTION:            ? " + question.substr(question.size() - 52));
  expect_step_screen(run, kStepScreens[kDate]);
  for (int r = 4; r <= 11; ++r) EXPECT_EQ(run.row(r), "") << r;
  EXPECT_TRUE(run.screen.scrolled_rows().empty()) << "the entry window never scrolled";

  // A zone of 3000 blanks and a 5 is read as 5 and leaves the rows below its own alone.
  const EntryRun zone(replies_before(kZone) + std::string(3000, ' ') + "5\n");
  EXPECT_EQ(zone.chart.time_zone, 5);
  expect_step_screen(zone, kStepScreens[kLongitude]);
  // The last 52 characters typed are 51 blanks and the 5.
  EXPECT_EQ(zone.row(6, 27), "? " + std::string(51, ' ') + "5");
  for (int r = 8; r <= 11; ++r) EXPECT_EQ(zone.row(r), "") << r;
}

// Backspace in a reply longer than its row shows the earlier characters again; once the reply
// fits, it is edited in place as any reply.
TEST(EntryScreen, BackspaceInALongReplyScrollsTheRowBack) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";  // 62
  // Twelve backspaces leave 50 of the 62 characters, and the "!" makes 51, which fits the 52
  // columns, so the reply shows from its first letter again.
  const EntryRun run(letters + std::string(12, '\b') + "!\n");
  EXPECT_EQ(run.chart.question_text, letters.substr(0, 50) + "!");
  EXPECT_EQ(run.row(2, 27), "? " + letters.substr(0, 50) + "!");
  const EntryRun row_full(letters + std::string(9, '\b') + "\n");  // 53 characters
  // One character too many for the row: the "A" is scrolled off and the other 52 fill columns 29
  // to 80.
  EXPECT_EQ(row_full.row(2, 29), letters.substr(1, 52));
  EXPECT_EQ(row_full.row(3, 1).substr(0, 3), "*2*");
}

TEST(EntryScreen, PresetsAreShownWithoutAsking) {
  struct Case {
    Step step;
    int option;
    double value;
    std::string shown;  // from column 28, where the prompt's blank would stand
  };
  // A value that is not negative has a blank where the sign would stand. Zero is among the zones
  // to show that it counts as a preset and does not cause the step to ask.
  const std::vector<Case> cases = {
      {kZone, 24, -1, "-1"},
      {kZone, 24, 12, " 12"},
      {kZone, 24, 0, " 0"},
      {kLongitude, 25, 122.07, " 122.07"},
      {kLongitude, 25, -14.4, "-14.4"},
      {kLongitude, 25, 122.5, " 122.5"},  // no test of the typed form
      {kLatitude, 26, 6.4, " 6.4"},
      {kLatitude, 26, -89.59, "-89.59"},
      {kHouse, 27, 1, " P"},
      {kHouse, 27, 2, " R"},
      {kHouse, 27, 3, " K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // The preset step gets no keys in the script. Had it asked, it would have taken the reply
    // meant for the next step, and the keys would no longer come out even.
    EntryRun run(script({{c.step, ""}}), {{c.option, c.value}});
    ASSERT_TRUE(run.used_exactly_its_keys());
    const int row = kStepScreens[c.step].row;
    EXPECT_EQ(run.row(row, 27), " " + c.shown);  // no prompt
    EXPECT_EQ(run.colour(row, 29), 15);
  }
}

TEST(EntryScreen, CorrectionMenuUnderTheFilledEntryRows) {
  // With no keys after the last reply, the run stops at the menu.
  const EntryRun run(script({}, ""));
  ASSERT_FALSE(run.finished);
  const std::vector<std::string> rows = {
      "",
      "*1*  QUESTION:            ? WILL IT RAIN?",
      "*2*  DATE: DD MON YEAR=   ? 02 SEP 1990",
      "*3*  TIME: HH.MM=         ? 2:45",
      "     A.M. (A) OR P.M. (P) ? p",
      "     TIME ZONE (IN HOURS) ? 5",
      "*6*  LONGITUDE: DDD.MM=   ? 74.20",
      "*7*  LATITUDE: DD.MM=     ? 41.52",
      "*8*  HOUSE SYSTEM =       ? p",
      "",
      "",
      "DETAIL: Type the number of any entry you wish to change OR",
      "        <RETURN> if no changes are required.",
      "",
      "Type (1) if you want to change the question.",
      "Type (2) if you want to change the date.",
      "Type (3) if you want to change the time, a.m. or p.m., or time zone.",
      "Type (6) if you want to change the longitude.",
      "Type (7) if you want to change the latitude.",
      "Type (8) if you want to change the house system.",
      "",
      "",
      "",
      "",
      "",
  };
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.row(r), rows[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(run.colour(12, 1), 12);
  EXPECT_EQ(run.colour(12, 8), 11);
  // These columns hold " OR " with a blank on either side. The last blank is trimmed from the
  // row's text, so its colour alone shows that it was written.
  for (int c = 56; c <= 59; ++c) EXPECT_EQ(run.colour(12, c), 13) << c;
  EXPECT_EQ(run.colour(13, 9), 11);
  EXPECT_EQ(run.colour(20, 1), 11);
}

TEST(EntryScreen, AcceptingLeavesTheComputingNoticeUnderTheEntryRows) {
  // RETURN, 9, a letter and the space bar all accept; 4 and 5 only beep.
  for (const std::string key : {"\n", "\r", "9", "x", " ", "45\n", "0"}) {
    SCOPED_TRACE(key);
    // Not const, unlike the runs that are merely looked at, since the check for unused keys peeks
    // into the input stream.
    EntryRun run(script({}, key));
    ASSERT_TRUE(run.used_exactly_its_keys());
    // In "45\n" the 4 and the 5 beep once each and leave the menu waiting; the RETURN then
    // accepts.
    EXPECT_EQ(run.screen.bell_count(), key == "45\n" ? 2 : 0);
    EXPECT_EQ(run.row(9), "*8*  HOUSE SYSTEM =       ? p");
    EXPECT_EQ(run.row(12), "");
    EXPECT_EQ(run.row(13), "             I am computing your horoscope. Please wait a second.");
    for (int r = 14; r <= 25; ++r) EXPECT_EQ(run.row(r), "") << r;
    // The notice is 52 characters long after 13 blanks, so columns 14 and 65 are its first and
    // last cells.
    EXPECT_EQ(run.colour(13, 14), 28);
    EXPECT_EQ(run.colour(13, 65), 28);
  }
}

TEST(EntryScreen, ChangingTheQuestionClearsTheWholeScreen) {
  // The menu takes the single key 1 without a RETURN, and the question is asked at once.
  const EntryRun asked(script({}, "1"));
  ASSERT_FALSE(asked.finished);
  expect_step_screen(asked, kStepScreens[kQuestion]);
  for (int r = 3; r <= 11; ++r) EXPECT_EQ(asked.row(r), "") << r;

  // The first RETURN ends the new question, the second accepts at the menu, which comes back after
  // the change.
  EntryRun run(script({}, "1WILL IT SNOW?\n\n"));
  ASSERT_TRUE(run.used_exactly_its_keys());
  EXPECT_EQ(run.row(2), "*1*  QUESTION:            ? WILL IT SNOW?");
  // The other replies are not drawn again after the screen was cleared, so the checks below look
  // for them in the chart.
  for (int r = 3; r <= 11; ++r) EXPECT_EQ(run.row(r), "") << r;
  EXPECT_EQ(run.chart.question_text, "WILL IT SNOW?");
  EXPECT_EQ(run.chart.date_text, "02 SEP 1990");
  EXPECT_EQ(run.chart.time_zone, 5);
  // Still derived from the first pass: 2:45 P.M. with a zone of 5 gives 7:45 P.M. at Greenwich.
  EXPECT_EQ(run.chart.gmt_meridiem, "P.M.");
  EXPECT_EQ(run.chart.longitude_side, "WEST");
  EXPECT_EQ(run.chart.latitude_whole, 41);
  EXPECT_EQ(run.chart.house_system, HouseSystem::kPlacidus);
}

}  // namespace
}  // namespace zenqaro::entry_testing
