// What the user is told, run as the user runs the program: the zenqaro binary in a fresh folder,
// answers on standard input. A fonts folder that is not there, and the notice of the question
// prompt on the graphics screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/headless_run.h"
#include "e2e/session.h"
#include "support/pseudo_terminal.h"
#include "support/stuck_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

using testing::ProgramRun;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The program run headless with a one-line options file; `environment` is given to the shell as
// it stands.
ProgramRun run_with_options_file(const TempDir& dir, const std::string& answers, const std::string& environment = "") {
  write_file(dir.file("OPTIONS.FIL"), "0\r\n");
  return testing::run_zenqaro(dir, "", answers, environment);
}

// A chart whose question is too long for the wheel: the wheel asks for it again.
const std::string kChart = "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";
// The title key, the chart, the wheel with its question, a key back to the menu, exit.
const std::string kWheelRun = "x" + kChart + "1JOB?\n 7";

// Without its fonts every text over graphics would vanish (the question prompt, the centre
// data, the headings, the hints): the setting is named in a warning, with the fonts it lacks,
// and the system's fonts draw the same screens as an unset setting does.
TEST(ShownToTheUser, AFontsFolderThatIsNotThereIsWarnedAboutAndTheSystemsFontsServe) {
  TempDir plain;
  const ProgramRun unset = run_with_options_file(plain, kWheelRun);
  ASSERT_EQ(unset.status, 0) << unset.errors;
  EXPECT_EQ(unset.errors, "");
  for (const char* folder : {"/nonexistent", "/etc"}) {
    SCOPED_TRACE(folder);
    TempDir dir;
    const ProgramRun run = run_with_options_file(dir, kWheelRun, std::string("ZENQARO_FONTS=") + folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "zenqaro: ZENQARO_FONTS=" + std::string(folder) +
                              " has no Lat15-VGA14.psf.gz and no Lat15-VGA8.psf.gz; using /usr/share/consolefonts\n");
    for (const char* screen : {"wheel-0001.png", "wheel-0002.png"}) {
      ASSERT_TRUE(std::filesystem::exists(dir.file(screen))) << screen;
      EXPECT_EQ(read_file(dir.file(screen)), read_file(plain.file(screen))) << screen << " differs";
    }
  }
}

// The question prompt waits for a typed line: its notice says to type the question, so that no
// one presses a key that would become part of it; the wheel's own notice asks for a key.
TEST(ShownToTheUser, TheQuestionPromptAsksForALineHeadless) {
  TempDir dir;
  const ProgramRun run = run_with_options_file(dir, kWheelRun);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.screens.find("\nChartwheel saved as ./wheel-0001.png - type the question, then RETURN\n"),
            std::string::npos);
  EXPECT_NE(run.screens.find("\nChartwheel saved as ./wheel-0002.png - press a key\n"), std::string::npos);
  EXPECT_EQ(run.screens.find("wheel-0001.png - press a key"), std::string::npos);
}

// The program on a new pseudo-terminal in `folder`, with the environment's `settings`.
class ZenqaroOnTerminal : public testing::ChildOnTerminal {
 public:
  ZenqaroOnTerminal(const TempDir& folder, std::vector<std::pair<std::string, std::string>> settings)
      : ChildOnTerminal([&folder, settings] {
          if (chdir(folder.path().c_str()) != 0) _exit(96);
          setenv("ZENQARO_CLOCK", "14:45:00", 1);
          unsetenv("DISPLAY");
          unsetenv("WAYLAND_DISPLAY");
          for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
          execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
        }) {
    if (started()) go();
  }
};

const std::string kTypedChart = "x" + std::string("Will I get the job?\r02 SEP 1990\r2.45\rP\r5\r74.00\r40.43\rP\r\r");

TEST(ShownToTheUser, TheQuestionPromptAsksForALineOnATerminal) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), "0\r\n");
  ZenqaroOnTerminal program(dir, {{"ZENQARO_DISPLAY", "file"}});
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type(kTypedChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("1");
  ASSERT_TRUE(program.wait_for("Chartwheel saved as ./wheel-0001.png - type the question, then RETURN"))
      << program.output();
  EXPECT_EQ(program.output().find("press a key"), std::string::npos) << "the prompt asks for a line";
  program.type("JOB?\r");
  // The terminal rewrites only what changed on the notice's line: "2" and the words.
  ASSERT_TRUE(program.wait_for("press a key")) << program.output();
  EXPECT_TRUE(std::filesystem::exists(dir.file("wheel-0002.png")));
  program.type(" 7");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 0);
}

const std::string kPrintingNotice = "Printing the horary data - Ctrl-C breaks off and ends Zenqaro.";

// A printer command that takes nothing keeps the program waiting: the menu says that it is
// printing and how to break off, and Ctrl-C does, ending the command's process group too.
TEST(ShownToTheUser, APrinterCommandThatTakesNothingIsToldOfAndCtrlCBreaksOffWithIt) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), "0\r\n");
  testing::StuckPrinterCommand command(dir.path().string());
  ZenqaroOnTerminal program(dir, {{"ZENQARO_PRINTER", command.target()}, {"ZENQARO_PRINTER_TIMEOUT", "600"}});
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type(kTypedChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("3");
  ASSERT_TRUE(program.wait_for(kPrintingNotice)) << program.output();
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never started";
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 130) << "Ctrl-C breaks off";
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

// F1 with a printer command that takes nothing: the terminal says that the wheel is printing
// and how to break off (under the file's notice; on the last line, under an inline picture),
// and Ctrl-C does, ending the command too.
class WheelPrintOnTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(WheelPrintOnTerminal, ACommandThatKeepsItWaitingIsToldOfAndCtrlCBreaksOffWithIt) {
  const std::string display = GetParam();
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), "0\r\n");
  testing::StuckPrinterCommand command(dir.path().string());
  ZenqaroOnTerminal program(dir, {{"ZENQARO_PRINTER", command.target()},
                                  {"ZENQARO_PRINTER_TIMEOUT", "600"},
                                  {"ZENQARO_DISPLAY", display}});
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type(kTypedChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("1JOB?\r");
  if (display == "file") {
    ASSERT_TRUE(program.wait_for("press a key")) << program.output();
  } else {
    ASSERT_TRUE(program.wait_for("\x1b[c")) << "the terminal is asked for its cell size";
    program.type("\x1b[?62;4c");
    ASSERT_TRUE(program.wait_for("\x1b_Ga=T")) << program.output();
    ASSERT_TRUE(program.wait_for("\x1b\\")) << "the picture is complete";
  }
  program.type(std::string("\x1bOP"));  // F1
  ASSERT_TRUE(program.wait_for("Printing the chartwheel - Ctrl-C breaks off and ends Zenqaro.")) << program.output();
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never started";
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 130) << "Ctrl-C breaks off";
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

INSTANTIATE_TEST_SUITE_P(Displays, WheelPrintOnTerminal, ::testing::Values("file", "kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The notice stands on row 20 only while the command has the report; it is gone when the menu
// comes back, and a printer that is a file (written at once) shows none.
TEST(ShownToTheUser, ThePrintingNoticeGoesWithTheCommandAndAFilePrinterHasNone) {
  TempDir dir;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  write_file("OPTIONS.FIL", "0\r\n");
  PlatformSettings command;
  command.printer = "|cat > /dev/null";
  const auto piped = testing::run_session("x" + kChart + "3" + "7", command);
  PlatformSettings file;
  file.printer = dir.file("lpt1.prn");
  const auto filed = testing::run_session("x" + kChart + "3" + "7", file);
  std::filesystem::current_path(here);

  const size_t shown = piped.screens.find(kPrintingNotice);
  ASSERT_NE(shown, std::string::npos);
  // The menu stands above it as it was, and the next screen is the menu without it.
  EXPECT_NE(piped.screens.rfind("7. Exit Zenqaro.", shown), std::string::npos);
  EXPECT_EQ(piped.screens.find(kPrintingNotice, shown + 1), std::string::npos);
  EXPECT_EQ(piped.screen.row_text(20), std::string(80, ' '));
  EXPECT_EQ(filed.screens.find("Printing the horary data"), std::string::npos);
}

}  // namespace
}  // namespace zenqaro
