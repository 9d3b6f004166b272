/*
 * Drives the menu, the title screen, the adapter probe and the disk and printer routes without a
 * real keyboard or printer. Most tests give a TestMachine all its keystrokes as one string, run a
 * single entry point on a default chart, then check what is left on the screen, in the bell count
 * and in a temporary folder. In the disk tests the string starts with the file name and a newline.
 * What follows is a single k where a failure should end in one wait for a key, or twenty spaces
 * where the report should go through.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "control/options.h"
#include "program/output_routes.h"
#include "program/program.h"
#include "support/chart_state_printers.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::row_with;
using testing::TempDir;
using testing::TestMachine;
using testing::write_file;

// Everything the screen showed: the rows that scrolled away, then the rows on it now.
std::vector<std::string> transcript(const TextScreen& screen) {
  // Rows that have left the screen come first, so messages are found in the order they appeared
  // even when a long run has scrolled them away.
  std::vector<std::string> rows(screen.scrolled_rows().begin(), screen.scrolled_rows().end());
  for (int r = 1; r <= TextScreen::kRows; ++r) rows.push_back(screen.row_text(r));
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased and compares equal to "".
  for (auto& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

// Counts rows equal to the text as a whole. A row with anything before or after the message does
// not count, which is why the transcript is trimmed first.
int count_rows(const std::vector<std::string>& rows, const std::string& text) {
  int n = 0;
  for (const auto& row : rows) n += row == text;
  return n;
}

// The names in a folder, sorted.
std::vector<std::string> files_in(const TempDir& dir) {
  // Folders are listed as well as files, and the iterator's order is unspecified, so the names are
  // sorted before they are compared with a fixed list.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ChartState default_chart() {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  return chart;
}

TEST(Menu, ShowsItsItemsAndOnlyBeepsForOtherKeys) {
  // The first six keys, the space among them, match no item and beep once each; the 7 then leaves
  // without a beep.
  TestMachine m("890aZ 7");
  ChartState chart = default_chart();
  EXPECT_EQ(serve_menu(chart, m.machine), MenuOutcome::kExit);
  EXPECT_EQ(m.screen.bell_count(), 6);
  const TextScreen& s = m.screen;
  // Rows and columns count from 1 but substr from 0, so offset 31 is column 32, the cell whose
  // colour is checked next.
  EXPECT_EQ(s.row_text(3).substr(31, 12), "ZENQARO MENU");
  EXPECT_EQ(s.cell(3, 32).colour, 12);
  EXPECT_EQ(s.row_text(6).substr(0, 46), "Please select from the following item numbers:");
  EXPECT_EQ(s.cell(6, 1).colour, 14);
  const char* items[] = {
      "1. Display chartwheel on screen (must have graphics card).",
      "2. Display horary data on screen.",
      "3. Print horary data to printer (please have printer turned on).",
      "4. Send horary data to a disk file.",
      "5. Shell out to DOS to perform DOS functions or ???.",
      "6. Go to beginning and start program for a new chart.",
      "7. Exit Zenqaro.",
  };
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(row_with(s, items[i]), 8 + i);
    EXPECT_EQ(s.cell(8 + i, 1).colour, 11);
  }
  EXPECT_EQ(s.colour(), 14);
}

TEST(Menu, ChartwheelWithoutGraphicsOnlyBeepsAndNewChartLeaves) {
  // The 1 beeps and the menu keeps reading; the 6 then leaves with its own outcome and no second
  // beep.
  TestMachine m("16");
  ChartState chart = default_chart();
  EXPECT_EQ(serve_menu(chart, m.machine), MenuOutcome::kNewChart);
  EXPECT_EQ(m.screen.bell_count(), 1);
}

// The probe tries 720x348, then 640x350, then 640x200; the adapter refuses what it lacks.
TEST(AdapterProbe, EndsWithTheFirstModeTheAdapterAccepts) {
  // "hercules" stops at the first try, "ega" is refused once and stops at the second, "cga" gets
  // as far as the third, and "none" is refused all three times.
  const std::pair<const char*, AdapterMode> cases[] = {{"ega", AdapterMode::kColour640x350},
                                                       {"hercules", AdapterMode::kMono720x348},
                                                       {"cga", AdapterMode::kTwoColour640x200},
                                                       {"none", AdapterMode::kNone}};
  for (const auto& [adapter, mode] : cases) {
    PlatformSettings settings;
    settings.adapter = adapter;
    EXPECT_EQ(probe_graphics_adapter(settings), mode) << adapter;
  }
}

TEST(Menu, TitleScreenLines) {
  TextScreen s;
  show_title_screen(s);
  struct Line {
    int row, column, colour;
    std::string text;
  };
  // Columns count from 1: the stars at column 22 are compared from offset 21 and end at column 58.
  // The find_first_not_of check also proves that nothing stands to the left of each text.
  const Line lines[] = {
      {2, 22, 12, std::string(37, '*')},
      {3, 32, 14, "THE ZENQARO"},
      {5, 34, 15, "Version  2.02"},
      {6, 22, 12, std::string(37, '*')},
      {8, 14, 11, "'DOING THE CALCULATING SO YOU CAN DO THE DELINEATING'"},
      {23, 28, 10, "Press any key to continue"},
      {24, 11, 28, "Press <CTRL-BREAK> at any time to stop and exit the program"},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(s.row_text(l.row).substr(static_cast<size_t>(l.column - 1), l.text.size()), l.text);
    EXPECT_EQ(s.row_text(l.row).find_first_not_of(' '), static_cast<size_t>(l.column - 1));
    EXPECT_EQ(s.cell(l.row, l.column).colour, l.colour);
  }
}

// The prefix runs up to and including the last backslash, slash or colon, whichever comes last, so
// a file name can be put straight after it. In the mixed path the backslash after "sub" wins over
// the earlier slash. A name with no separator gives an empty prefix, which means the current
// folder.
TEST(DiskRoute, PathPrefix) {
  EXPECT_EQ(path_prefix("C:\\HORARY\\CHARTS\\Q1.TXT"), "C:\\HORARY\\CHARTS\\");
  EXPECT_EQ(path_prefix("B:Q1.TXT"), "B:");
  EXPECT_EQ(path_prefix("q1.txt"), "");
  EXPECT_EQ(path_prefix("/home/me/charts/q1.txt"), "/home/me/charts/");
  EXPECT_EQ(path_prefix("charts/sub\\q1"), "charts/sub\\");
}

TEST(DiskRoute, ExistingFileIsNeverOverwritten) {
  TempDir dir;
  const std::string target = dir.file("question.txt");
  write_file(target, "my earlier chart\r\n");
  TestMachine m(target + "\nk");
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  EXPECT_EQ(read_file(target), "my earlier chart\r\n");
  // The typed name is refused only if its file is kept byte for byte, and the space test must also
  // clean up after itself, so the folder is compared as a whole.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"question.txt"}) << "no space-test file is left";
  const auto rows = transcript(m.screen);
  EXPECT_EQ(count_rows(rows, "** ERROR - File already exists"), 1);
  EXPECT_EQ(count_rows(rows, "Try again."), 1);
  EXPECT_EQ(rows.back().empty() ? 1 : 0, 1);
  EXPECT_GT(row_with(m.screen, "Hit any key when ready to continue."), 0);
  EXPECT_EQ(m.screen.bell_count(), 0);
}

TEST(DiskRoute, MissingFolderReportsEachFailingWrite) {
  TempDir dir;
  TestMachine m(dir.file("no-such-folder/question.txt") + "\nk");
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  const auto rows = transcript(m.screen);
  EXPECT_EQ(count_rows(rows, "** ERROR - File or path not found"), 1);
  // The route does not stop at the first failed write: one message names the missing path and 13
  // more say "Bad file name". Each brings its own "Try again.", so 1 + 13 = 14, yet the user is
  // asked for a key only once.
  EXPECT_EQ(count_rows(rows, "** ERROR - Bad file name"), 13);
  EXPECT_EQ(count_rows(rows, "Try again."), 14);
  EXPECT_EQ(count_rows(rows, "Hit any key when ready to continue."), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST(DiskRoute, ReportFileBeginsWithThePrinterSetUpBytes) {
  TempDir dir;
  const std::string target = dir.file("lower.txt");
  TestMachine m(target + "\n" + std::string(20, ' '));
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  const std::string bytes = read_file(target);
  ASSERT_GE(bytes.size(), 5u);
  // The five bytes are 0x12, ESC, M, CR and LF. The first and third follow options 18 and 20, so a
  // change to those defaults changes this expectation and the same one in the tests below.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x12\x1bM\r\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("AGE00000.000")));
}

TEST(DiskRoute, PlainNameWritesTheReportInTheCurrentFolder) {
  TempDir dir;
  const auto here = std::filesystem::current_path();
  // The current folder belongs to the whole process. It is put back before the checks, so a failed
  // check can't leave later tests in a folder that is about to be removed.
  std::filesystem::current_path(dir.path());
  TestMachine m("plain.txt\n" + std::string(20, ' '));
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  std::filesystem::current_path(here);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"plain.txt"});
  EXPECT_EQ(read_file(dir.file("plain.txt")).substr(0, 5), std::string("\x12\x1bM\r\n"));
}

// A user's own files named like the space-test file are never touched: the test file takes
// the next free number, and goes again once the report has its name.
TEST(DiskRoute, UsersFilesNamedLikeTheSpaceTestFileSurvive) {
  TempDir dir;
  write_file(dir.file("AGE00000.000"), "mine");
  write_file(dir.file("AGE00001.000"), "mine too");
  TestMachine m(dir.file("report.txt") + "\n" + std::string(20, ' '));
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  EXPECT_EQ(read_file(dir.file("AGE00000.000")), "mine");
  EXPECT_EQ(read_file(dir.file("AGE00001.000")), "mine too");
  // Numbers 00000 and 00001 are taken, so the space test has to use AGE00002.000; a leftover would
  // show here as a fourth name.
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"AGE00000.000", "AGE00001.000", "report.txt"}));
  EXPECT_EQ(read_file(dir.file("report.txt")).substr(0, 5), std::string("\x12\x1bM\r\n"));
}

// The typed name is also the first one the space test would choose. Since the user's file holds it
// already, it must be refused like any other existing file, and the space test must not write into
// it.
TEST(DiskRoute, TypingTheSpaceTestNameOfAnExistingFileKeepsItUnchanged) {
  TempDir dir;
  write_file(dir.file("AGE00000.000"), "mine");
  TestMachine m(dir.file("AGE00000.000") + "\nk");
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  EXPECT_EQ(read_file(dir.file("AGE00000.000")), "mine");
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"AGE00000.000"});
  EXPECT_EQ(count_rows(transcript(m.screen), "** ERROR - File already exists"), 1);
}

// In an empty folder the space test takes AGE00000.000 itself, the very name typed. The route must
// not mistake its own file for one of the user's: the only file left has to hold the report,
// starting with the set-up line.
TEST(DiskRoute, TheSpaceTestNameItselfCanBeTheReportsName) {
  TempDir dir;
  TestMachine m(dir.file("AGE00000.000") + "\n" + std::string(20, ' '));
  ChartState chart = default_chart();
  run_disk_route(chart, m.machine);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"AGE00000.000"});
  EXPECT_EQ(read_file(dir.file("AGE00000.000")).substr(0, 5), std::string("\x12\x1bM\r\n"));
}

// Every failure of the route takes the space-test file away again, and names nothing new.
TEST(DiskRoute, NoSpaceTestFileIsLeftAfterAFailure) {
  struct Case {
    const char* what;
    std::string typed;       // relative to the folder; {dir} stands for the folder itself
    const char* message;
  };
  // The cases reach failure by different ways: a name already held by a file or a folder, no name
  // at all, a name of 300 characters, beyond the 255 that common file systems allow, and a path
  // that goes through a plain file.
  const Case cases[] = {
      {"an existing file", "taken.txt", "** ERROR - File already exists"},
      {"an existing folder", "sub", "** ERROR - File already exists"},
      {"the folder itself", "{dir}/", "** ERROR - File already exists"},
      {"an empty name", "", "** ERROR - File or path not found"},
      {"a name too long", std::string(300, 'n'), "** ERROR - Invalid file name"},
      {"a file standing for a folder", "taken.txt/report", "** ERROR - File or path not found"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder and makes it current, because the typed names are relative and
    // a leftover from one case would spoil the next.
    TempDir dir;
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    write_file("taken.txt", "keep");
    std::filesystem::create_directory("sub");
    // Only the exact text "{dir}/" is replaced; the placeholder is not expanded inside a longer
    // name.
    const std::string typed = c.typed == "{dir}/" ? dir.path().string() + "/" : c.typed;
    TestMachine m(typed + "\nk");
    ChartState chart = default_chart();
    run_disk_route(chart, m.machine);
    std::filesystem::current_path(here);
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"sub", "taken.txt"})) << c.what;
    EXPECT_EQ(read_file(dir.file("taken.txt")), "keep") << c.what;
    const auto rows = transcript(m.screen);
    // One failure may print its message more than once, as the missing folder above does, so this
    // is a lower bound. The wait for a key must still come exactly once.
    EXPECT_GE(count_rows(rows, c.message), 1) << c.what;
    EXPECT_EQ(count_rows(rows, "Hit any key when ready to continue."), 1) << c.what;
  }
}

// A missing folder here reads as a printer that is off, not as "File or path not found" as on the
// disk route.
TEST(PrinterRoute, TargetThatCannotBeOpenedIsAPrinterFault) {
  TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.file("no-such-folder/lpt1");
  TestMachine m("k", settings);
  ChartState chart = default_chart();
  run_printer_route(chart, m.machine);
  const auto rows = transcript(m.screen);
  // The rows around the message are checked by position, so their order counts too: an empty row,
  // the message, "Try again.", an empty row, then the prompt.
  const auto at = std::find(rows.begin(), rows.end(), "** ERROR - Printer not turned on");
  ASSERT_NE(at, rows.end());
  EXPECT_TRUE((at - 1)->empty());
  EXPECT_EQ(*(at + 1), "Try again.");
  EXPECT_TRUE((at + 2)->empty());
  EXPECT_EQ(*(at + 3), "Hit any key when ready to continue.");
}

TEST(PrinterRoute, WritesTheSetUpLineToTheTarget) {
  TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.file("lpt1.prn");
  // The printer's path must be in the settings before the machine is built from them. This route
  // asks for no file name, so the input is spare keys only.
  TestMachine m(std::string(20, ' '), settings);
  ChartState chart = default_chart();
  run_printer_route(chart, m.machine);
  EXPECT_EQ(read_file(settings.printer).substr(0, 5), std::string("\x12\x1bM\r\n"));
}

}  // namespace
}  // namespace zenqaro
