// A printer command that keeps the program waiting, run as the user runs the program (the
// zenqaro binary headless in a fresh folder): the report's printer route (menu 3) and the
// printed chartwheel (F1) give up on it after the printer's time-out, the route with the
// device time-out's message, the wheel going on as after every error of its own; the command's
// process group is ended. While a command has the wheel, the printing notice says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/headless_run.h"
#include "e2e/session.h"
#include "support/stuck_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

using testing::ProgramRun;
using testing::StuckPrinterCommand;
using testing::TempDir;
using testing::write_file;

const std::string kChart = "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";
const std::string kWheelPrintingNotice = "Printing the chartwheel - Ctrl-C breaks off and ends Zenqaro.";

// The program headless in `dir` with a one-line options file, a printer that is `command` and
// a time-out of 0.3 seconds. `timeout` guards the test against a program that would wait for
// ever (it would end with status 137), and is no measure of speed.
ProgramRun run_with_printer(const TempDir& dir, const std::string& answers, const std::string& printer) {
  write_file(dir.file("OPTIONS.FIL"), "0\r\n");
  std::string quoted = "'";
  for (char c : printer) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  return testing::run_zenqaro(dir, "", answers,
                              "ZENQARO_PRINTER=" + quoted + " ZENQARO_PRINTER_TIMEOUT=0.3 timeout -s KILL 60");
}

// The texts appear in `screens` in this order.
bool shown_in_order(const std::string& screens, std::initializer_list<std::string> texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    at = screens.find(text, at);
    if (at == std::string::npos) return false;
    at += text.size();
  }
  return true;
}

// The command takes nothing of the report, or takes it all and does not end: the route shows
// the device time-out's message and its failure path, and the menu comes back.
TEST(PrinterTimeOut, TheReportsRouteGivesUpOnACommandThatKeepsItWaitingAndEndsIt) {
  for (const std::string first : {"", "cat > /dev/null; "}) {
    SCOPED_TRACE(first.empty() ? "takes nothing" : "takes everything and does not end");
    TempDir dir;
    StuckPrinterCommand command(dir.path().string());
    const ProgramRun run = run_with_printer(dir, "x" + kChart + "3k7", command.target(first));
    const pid_t group = command.wait_started();
    ASSERT_GT(group, 0) << "the printer command never started";
    EXPECT_EQ(run.status, 0) << run.screens;
    EXPECT_TRUE(shown_in_order(run.screens, {"Printing the horary data - Ctrl-C breaks off and ends Zenqaro.",
                                             "** ERROR - Device timeout", "Try again.",
                                             "Hit any key when ready to continue.", "7. Exit Zenqaro."}))
        << run.screens;
    EXPECT_FALSE(StuckPrinterCommand::group_running(group)) << "the printer command was left running";
  }
}

// F1 with a command that takes nothing of the wheel's print: the notice says that it prints,
// the print is given up after the time-out, and the wheel waits for its key again.
TEST(PrinterTimeOut, ThePrintedWheelGivesUpOnACommandThatTakesNothingAndTheWheelGoesOn) {
  TempDir dir;
  StuckPrinterCommand command(dir.path().string());
  const ProgramRun run = run_with_printer(dir, "x" + kChart + "1JOB?\n" + std::string("\0;", 2) + " 7",
                                          command.target());
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never started";
  EXPECT_EQ(run.status, 0) << run.screens;
  EXPECT_TRUE(shown_in_order(run.screens, {"Chartwheel saved as ./wheel-0002.png - press a key\n",
                                           "\n" + kWheelPrintingNotice + "\n",
                                           "Chartwheel saved as ./wheel-0003.png - press a key\n",
                                           "7. Exit Zenqaro."}))
      << run.screens;
  EXPECT_FALSE(StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

// The notice stands only while a command has the wheel: a command that takes the print at once
// shows it, and the wheel's notice comes back after it; a printer that is a file shows none.
TEST(PrinterTimeOut, ThePrintingNoticeOfTheWheelGoesWithTheCommandAndAFilePrinterHasNone) {
  TempDir dir;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  write_file("OPTIONS.FIL", "0\r\n");
  const std::string answers = "x" + kChart + "1JOB?\n" + std::string("\0;", 2) + " 7";
  PlatformSettings command;
  command.printer = "|cat > /dev/null";
  const auto piped = testing::run_session(answers, command);
  PlatformSettings file;
  file.printer = dir.file("lpt1.prn");
  const auto filed = testing::run_session(answers, file);
  std::filesystem::current_path(here);

  const size_t shown = piped.screens.find("\n" + kWheelPrintingNotice + "\n");
  ASSERT_NE(shown, std::string::npos) << piped.screens;
  EXPECT_NE(piped.screens.rfind("- press a key", shown), std::string::npos) << "shown over the wheel";
  EXPECT_NE(piped.screens.find("Chartwheel saved as ./wheel-0003.png - press a key", shown), std::string::npos)
      << "the wheel's notice comes back";
  EXPECT_EQ(piped.screens.find(kWheelPrintingNotice, shown + 1 + kWheelPrintingNotice.size()), std::string::npos)
      << "shown once";
  EXPECT_EQ(filed.screens.find("Printing the chartwheel"), std::string::npos);
  EXPECT_FALSE(testing::read_file(dir.file("lpt1.prn")).empty()) << "the wheel was printed";
}

}  // namespace
}  // namespace zenqaro
