// The whole program driven through its headless front end: a chart typed into the dialog, the
// report on the screen, in a disk file and on the printer, and the ways out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "e2e/session.h"
#include "report_files.h"
#include "support/golden.h"
#include "support/in_temp_folder.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::Ending;
using testing::expect_golden;
using testing::read_file;
using testing::run_session;
using testing::TempDir;
using testing::write_file;
using namespace testing::report_charts;

const std::string kGolden = ZENQARO_GOLDEN_DIR;

// Runs the program in a fresh folder: the options file (if any) is written first.
// Each run makes its own options file, or none.
class WholeProgram : public testing::InTempFolder {
 protected:
  WholeProgram() : InTempFolder(false) {}
};

// Option 30 = 1: the section "PERFECTION" after everything else, in the file and on the
// printer with the events' dates, on the screen after the report's last pause with a pause of
// its own; everything before it is the report as it is without the option.
TEST_F(WholeProgram, PerfectionSectionEndsTheReportOnEveryRouteWithOption30) {
  write_file("OPTIONS.FIL", options_file_with_perfection(0));
  run_session("x" + kNewYorkChart + "4plain.rep\n7");
  write_file("OPTIONS.FIL", options_file_with_perfection(1));
  run_session("x" + kNewYorkChart + "4perfection.rep\n7");
  const std::string plain = read_file("plain.rep"), with = read_file("perfection.rep");
  ASSERT_GT(with.size(), plain.size());
  EXPECT_EQ(with.substr(0, plain.size()), plain);
  expect_golden(kGolden + "/new_york_perfection_file.txt", visible_bytes(with));

  // The printer without option 3: the two report sections, then the same section.
  PlatformSettings settings;
  settings.printer = dir_.file("lpt1.prn");
  run_session("x" + kNewYorkChart + "3" + "7", settings);
  const std::string printed = read_file(settings.printer);
  const std::string section = with.substr(with.find("PERFECTION - "));
  ASSERT_GE(printed.size(), section.size());
  EXPECT_EQ(printed.substr(printed.size() - section.size()), section);

  // The screen: one pause more than without the option; the section has no dates.
  const auto s = run_session("x" + kNewYorkChart + "2" + std::string(10, 'k') + "k7");
  EXPECT_NE(s.screens.find("PERFECTION - querent SATURN (ruler of the 1st) and the MOON"),
            std::string::npos);
  EXPECT_NE(s.screens.find(" 5TH HOUSE VENUS     SATURN    no perfection: VENUS leaves LEO in 4.5 days\n"),
            std::string::npos);
  EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU");
}

TEST_F(WholeProgram, ScreenReportOfANewYorkChart) {
  write_file("OPTIONS.FIL", options_file(0));
  // Title key, the chart, menu item 2, the ten pauses of the report, item 7.
  const auto s = run_session("x" + kNewYorkChart + "2" + std::string(10, 'k') + "7");
  expect_golden(kGolden + "/new_york_screens.txt", s.screens);
  EXPECT_EQ(s.ending, Ending::kItem7) << "the 7 reached the menu";
  EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU");
}

TEST_F(WholeProgram, DiskFileReportsOfThreeCharts) {
  struct Case {
    const char* name;
    const std::string* chart;
    double true_node;
  };
  const Case cases[] = {
      {"new_york", &kNewYorkChart, 0},
      {"sydney", &kSydneyChart, 0},
      {"reykjavik", &kReykjavikChart, 1},
  };
  for (const Case& c : cases) {
    write_file("OPTIONS.FIL", options_file(0, c.true_node));
    const std::string file = std::string(c.name) + ".rep";
    const auto s = run_session("x" + *c.chart + "4" + file + "\n7");
    const std::string bytes = read_file(file);
    ASSERT_GE(bytes.size(), 5u) << c.name;
    EXPECT_EQ(bytes.substr(0, 5), "\x12\x1bM\r\n");
    expect_golden(kGolden + "/" + c.name + "_file.txt", visible_bytes(bytes));
    EXPECT_FALSE(std::filesystem::exists("AGE00000.000"));
    // A file gets no pauses: the menu follows the name at once.
    EXPECT_EQ(s.ending, Ending::kItem7) << c.name;
    EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU");
  }
}

TEST_F(WholeProgram, PrinterGetsTheFileStreamAndTheAfterReportOnlyWithOption3) {
  PlatformSettings settings;
  settings.printer = dir_.file("lpt1.prn");
  write_file("OPTIONS.FIL", options_file(1));
  EXPECT_EQ(run_session("x" + kNewYorkChart + "4full.rep\n3" + "7", settings).ending, Ending::kItem7);
  const std::string full = read_file("full.rep");
  EXPECT_EQ(read_file(settings.printer), full);

  std::filesystem::remove(settings.printer);
  write_file("OPTIONS.FIL", options_file(0));
  EXPECT_EQ(run_session("x" + kNewYorkChart + "3" + "7", settings).ending, Ending::kItem7);
  const std::string printed = read_file(settings.printer);
  // Only the two report sections: the file's stream up to the critical degrees.
  const size_t critical = full.find("In Critical Degrees");
  ASSERT_NE(critical, std::string::npos);
  EXPECT_LT(printed.size(), critical);
  EXPECT_EQ(full.substr(0, printed.size()), printed);
  EXPECT_EQ(printed.find("In Critical Degrees"), std::string::npos);
}

// Menu item 1 on each adapter: the wheel is saved as a picture and the headless dump says where;
// F1 (NUL ";") prints it and the wheel waits again; a space goes back to the menu.
TEST_F(WholeProgram, ChartwheelOnEachAdapterIsSavedAndPrintedWithF1) {
  const std::pair<const char*, size_t> adapters[] = {
      {"ega", 13u + 80 * 717 + 44}, {"hercules", 8u + 90 * 713 + 18}, {"cga", 13u + 80 * 413 + 44}};
  for (const auto& [adapter, print_size] : adapters) {
    std::filesystem::remove_all("screens");
    std::filesystem::create_directory("screens");
    std::filesystem::remove("LPT1.PRN");
    write_file("OPTIONS.FIL", options_file(0));
    PlatformSettings settings;
    settings.adapter = adapter;
    settings.screens = "screens";
    const auto s =
        run_session("x" + kNewYorkChart + "1JOB?\n" + std::string("\0;", 2) + " 7", settings);
    // The question does not fit the wheel: its prompt awaits a line, then the wheel a key.
    EXPECT_NE(s.screens.find("Chartwheel saved as screens/wheel-0001.png - type the question, then RETURN"),
              std::string::npos) << adapter;
    EXPECT_NE(s.screens.find("Chartwheel saved as screens/wheel-0002.png - press a key"),
              std::string::npos) << adapter;
    EXPECT_TRUE(std::filesystem::exists("screens/wheel-0001.png")) << adapter;
    EXPECT_EQ(std::filesystem::file_size("LPT1.PRN"), print_size) << adapter;
    EXPECT_EQ(s.ending, Ending::kItem7) << adapter;
    EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU") << adapter;
  }
}

// The question prompt is a screen of its own (saved while the line is typed): on the first
// showing of a chart only, and again for a new chart.
TEST_F(WholeProgram, TheWheelAsksForItsQuestionOncePerChart) {
  write_file("OPTIONS.FIL", options_file(0));
  const auto s = run_session("x" + kNewYorkChart + "1JOB?\n 1 6" + "x" + kNewYorkChart +
                             "1JOB AGAIN?\n 7");
  for (const char* shown : {"wheel-0001.png", "wheel-0002.png", "wheel-0003.png",
                            "wheel-0004.png", "wheel-0005.png"})
    EXPECT_TRUE(std::filesystem::exists(shown)) << shown;
  EXPECT_FALSE(std::filesystem::exists("wheel-0006.png"));
  EXPECT_EQ(s.ending, Ending::kItem7);
  EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU");
}

TEST_F(WholeProgram, WithoutGraphicsTheChartwheelItemOnlyBeeps) {
  write_file("OPTIONS.FIL", options_file(0));
  PlatformSettings settings;
  settings.adapter = "none";
  const auto s = run_session("x" + kNewYorkChart + "17", settings);
  EXPECT_EQ(s.screens.find("Chartwheel saved"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("wheel-0001.png"));
  EXPECT_EQ(s.ending, Ending::kItem7);
}

TEST_F(WholeProgram, NewChartStartsAgainFromTheTitleScreen) {
  write_file("OPTIONS.FIL", options_file(0));
  const auto s = run_session("x" + kNewYorkChart + "6" + "x" + kSydneyChart + "7");
  size_t titles = 0;
  for (size_t at = s.screens.find("THE ZENQARO"); at != std::string::npos;
       at = s.screens.find("THE ZENQARO", at + 1))
    ++titles;
  EXPECT_EQ(titles, 2u);
  EXPECT_NE(s.screens.find("Is the contract safe?"), std::string::npos);
  EXPECT_EQ(s.ending, Ending::kItem7);
}

TEST_F(WholeProgram, EndOfInputEndsTheProgramLikeCtrlBreak) {
  const auto s = run_session("");  // no options file, so no message: the title waits
  EXPECT_NE(s.screen.text().find("Press any key to continue"), std::string::npos);
  EXPECT_EQ(s.ending, Ending::kBrokenOff);
}

TEST_F(WholeProgram, TheProgramRunsHeadlessWhenInputIsNotATerminal) {
  write_file("OPTIONS.FIL", options_file(0));
  write_file("answers.txt", "x" + kNewYorkChart + "7");
  const std::string command = std::string(ZENQARO_BINARY) + " < answers.txt > screens.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string screens = read_file("screens.txt");
  EXPECT_EQ(screens.rfind("+" + std::string(80, '-') + "+\n", 0), 0u);
  EXPECT_NE(screens.find("7. Exit Zenqaro."), std::string::npos);
  EXPECT_EQ(std::system((std::string(ZENQARO_BINARY) + " --help > /dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string(ZENQARO_BINARY) + " extra 2> /dev/null").c_str()), 0);
}

// The program itself through every menu item in one run: the wheel (printed with F1), the
// screen report, the printer, a disk file, the shell, a new chart, and the way out. Under the
// sanitizers the run also ends with the leak check of the whole program: a leak makes its
// exit status fail.
TEST_F(WholeProgram, OneRunThroughEveryMenuItemEndsCleanly) {
  write_file("OPTIONS.FIL", options_file(1));
  const std::string keys = std::string(10, 'k');  // the screen report's ten pauses
  write_file("answers.txt", "x" + kNewYorkChart + "1JOB?\n" + std::string("\0;", 2) + " " + "2" +
                                keys + "3" + "4every.rep\n" + "5" + "6" + "x" + kSydneyChart +
                                "1CONTRACT?\n 7");
  const std::string command = "SHELL=/bin/sh ZENQARO_SCREENS=. ZENQARO_CLOCK=14:45:00 " +
                              std::string(ZENQARO_BINARY) + " < answers.txt > screens.txt 2> errors.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("errors.txt");
  EXPECT_EQ(read_file("errors.txt"), "");
  const std::string screens = read_file("screens.txt");
  for (const char* shown : {"Chartwheel saved as ./wheel-0001.png", "Type 'EXIT', <RETURN> to go back to Zenqaro.",
                            "Is the contract safe?", "Input the name of your file: "})
    EXPECT_NE(screens.find(shown), std::string::npos) << shown;
  // The printer got the wheel's dump and the report; the file got the report.
  const std::string printed = read_file("LPT1.PRN");
  EXPECT_NE(printed.find("In Critical Degrees"), std::string::npos);
  EXPECT_GT(printed.size(), 80u * 717);
  EXPECT_EQ(read_file("every.rep").substr(0, 5), "\x12\x1bM\r\n");
  // The new chart's wheel asks no question (it fits) and is shown once more.
  EXPECT_TRUE(std::filesystem::exists("wheel-0003.png"));
  EXPECT_NE(screens.rfind("7. Exit Zenqaro."), std::string::npos);
}

}  // namespace
}  // namespace zenqaro
