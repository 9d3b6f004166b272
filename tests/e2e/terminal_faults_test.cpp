// The program on a real terminal (a pseudo-terminal) ended by a signal (SIGTERM, SIGHUP and the
// real-time signals) at the menu, while the report is on the screen, while the wheel is shown
// and while it waits for a printer command: the signal ends it with status 128 + n, the
// terminal is given back exactly as it was, no file is left half written, and the printer
// command's process group ends with it. A signal while the command shell runs ends the shell
// too and gives the terminal's foreground back to the caller.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/held_command.h"
#include "support/in_temp_folder.h"
#include "support/machine_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/stuck_printer.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The program on a new pseudo-terminal in the current folder, started at once; `printer` is its
// ZENQARO_PRINTER when given.
class ZenqaroOnTerminal : public testing::ChildOnTerminal {
 public:
  explicit ZenqaroOnTerminal(const std::string& printer = "")
      : ChildOnTerminal([&printer] {
          if (!printer.empty()) setenv("ZENQARO_PRINTER", printer.c_str(), 1);
          setenv("ZENQARO_CLOCK", "14:45:00", 1);
          setenv("ZENQARO_SCREENS", ".", 1);
          unsetenv("DISPLAY");  // the wheel is saved as a picture, never shown in a window
          unsetenv("WAYLAND_DISPLAY");
          execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
        }) {
    if (started()) go();
  }
};

// A PNG file that was written to its end: the signature first, the IEND chunk last.
bool is_complete_png(const std::string& path) {
  const std::string bytes = read_file(path);
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  const std::string end("IEND\xae\x42\x60\x82", 8);
  return bytes.size() > 16 && bytes.compare(0, 8, signature) == 0 &&
         bytes.compare(bytes.size() - 8, 8, end) == 0;
}

struct Moment {
  const char* name;
  std::string keys;        // typed at the menu
  const char* shown;       // the text that tells that the moment has come (empty: the menu)
  bool wheel = false;      // the wheel has been shown: its pictures are saved
  bool printing = false;   // the moment has come once the printer command has read the report
};

struct SignalCase {
  Moment moment;
  int sig;
};

std::string signal_name(int sig) {
  if (sig == SIGTERM) return "SIGTERM";
  if (sig == SIGHUP) return "SIGHUP";
  if (sig == SIGRTMIN) return "SIGRTMIN";
  if (sig == SIGRTMAX) return "SIGRTMAX";
  return "SIGRTMIN" + std::to_string(sig - SIGRTMIN);
}

const std::string kChart = "Will I get the job?\r02 SEP 1990\r2.45\rP\r5\r74.00\r40.43\rP\r\r";

class SignalOnTerminal : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    here_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    write_file("OPTIONS.FIL", "0\r\n");
  }
  void TearDown() override {
    std::filesystem::current_path(here_);
    // A printer command the program failed to end is ended here.
    const std::string pid = read_file(printer_pid());
    if (!pid.empty()) killpg(std::stoi(pid), SIGKILL);
  }
  // A printer command that reads the whole report, then tells its process id (in a file
  // outside the program's folder) and waits.
  std::string slow_printer() const {
    const std::string pid = printer_pid();
    return "|cat >/dev/null; echo $$ >" + pid + ".part; mv " + pid + ".part " + pid + "; exec sleep 60";
  }
  std::string printer_pid() const { return (printer_dir_.path() / "printer.pid").string(); }
  // Waits until the printer command has told its process id.
  bool printer_has_read_the_report(testing::ChildOnTerminal& program) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(printer_pid())) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      program.wait_end(std::chrono::milliseconds(20));  // reads the terminal meanwhile
    }
    return true;
  }
  TempDir dir_;
  TempDir printer_dir_;
  std::filesystem::path here_;
};

TEST_P(SignalOnTerminal, EndsTheProgramAndGivesTheTerminalBack) {
  const SignalCase& c = GetParam();
  ZenqaroOnTerminal program(c.moment.printing ? slow_printer() : "LPT1.PRN");
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type(c.moment.keys);
  if (*c.moment.shown != '\0') {
    ASSERT_TRUE(program.wait_for(c.moment.shown)) << program.output();
  }
  if (c.moment.printing) {
    ASSERT_TRUE(printer_has_read_the_report(program)) << program.output();
  }
  EXPECT_FALSE(program.settings_as_before()) << "the program reads single keys";
  program.send(c.sig);
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 128 + c.sig) << "the signal ends the program";
  if (c.moment.printing) {
    EXPECT_FALSE(testing::StuckPrinterCommand::group_running(std::stoi(read_file(printer_pid()))))
        << "the printer command's process group ends with the program";
  }
  EXPECT_TRUE(program.settings_as_before());
  EXPECT_NE(program.output().rfind("\033[?1049l"), std::string::npos) << "the main screen is back";
  // Only whole files: the options file and the pictures of the wheel, each written to its end.
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "OPTIONS.FIL") continue;
    EXPECT_EQ(name.rfind("wheel-", 0), 0u) << "a file was left: " << name;
    EXPECT_TRUE(is_complete_png(name)) << name << " is not a whole picture";
    ++pictures;
  }
  EXPECT_EQ(pictures > 0, c.moment.wheel) << "pictures only of the wheel";
}

const Moment kAtTheMenu{"AtTheMenu", "", ""};
const Moment kDuringTheReport{"DuringTheReport", "2", "Peregrine"};
// The question does not fit the wheel: it asks for a shorter one first; the wheel is shown once
// the notice asks for a key (it asks for a line while the question is typed).
const Moment kDuringTheWheel{"DuringTheWheel", "1JOB?\r", "press a key", true};
const Moment kWhilePrinting{"WhilePrinting", "3", "", false, true};

std::vector<SignalCase> signal_cases() {
  std::vector<SignalCase> out = {{kDuringTheReport, SIGTERM}, {kDuringTheReport, SIGHUP},
                                 {kDuringTheWheel, SIGTERM},  {kDuringTheWheel, SIGHUP}};
  // The real-time signals end a program as SIGTERM does.
  for (const Moment& moment : {kAtTheMenu, kDuringTheWheel, kWhilePrinting})
    for (int sig : {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) out.push_back({moment, sig});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Faults, SignalOnTerminal, ::testing::ValuesIn(signal_cases()),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.moment.name) + "_" + signal_name(info.param.sig);
                         });

// Ctrl-C ends the program with status 130 and gives the terminal back: at the menu, and while
// the program waits for a printer command that has read the whole report (the command is held
// by the test): the command's process group ends with the program.
class CtrlCOnTerminal : public testing::InTempFolder {};

TEST_F(CtrlCOnTerminal, AtTheMenuEndsWithStatus130) {
  ZenqaroOnTerminal program;
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 130);
  EXPECT_TRUE(program.settings_as_before());
}

TEST_F(CtrlCOnTerminal, WhileAPrinterCommandIsWaitedForEndsWithStatus130AndEndsTheCommand) {
  testing::HeldCommand command(dir_.path());
  ASSERT_TRUE(command.ready());
  // The command tells its process group (its shell's process id) once it has read the report.
  const std::string group_file = dir_.file("printer-group");
  ZenqaroOnTerminal program(command.printer("cat > /dev/null; echo $$ > '" + group_file + "'"));
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("3");
  ASSERT_TRUE(command.wait_for("held")) << "the command never read the report";
  const pid_t group = static_cast<pid_t>(std::atoi(read_file(group_file).c_str()));
  ASSERT_GT(group, 0);
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 130);
  EXPECT_TRUE(program.settings_as_before());
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

// The caller of the program on the terminal, as a shell without job control calls it: the
// program runs in the caller's process group, and once it has ended the caller says how it
// ended and whose the terminal's foreground is ("caller: 143 caller"). The command shell of
// menu 5 is /bin/sh, with a prompt the test waits for.
class CallerOnTerminal : public testing::ChildOnTerminal {
 public:
  CallerOnTerminal()
      : ChildOnTerminal([] {
          setenv("ZENQARO_CLOCK", "14:45:00", 1);
          setenv("SHELL", "/bin/sh", 1);
          setenv("PS1", "zq-shell$ ", 1);
          unsetenv("ENV");
          const pid_t program = fork();
          if (program == 0) {
            execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
            _exit(127);
          }
          int status = 0;
          if (program < 0 || waitpid(program, &status, 0) != program) _exit(96);
          const std::string told = "caller: " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                   (tcgetpgrp(STDIN_FILENO) == getpgrp() ? " caller" : " other") + "\n";
          if (write(STDOUT_FILENO, told.data(), told.size()) < 0) _exit(95);
          _exit(0);
        }) {
    if (started()) go();
  }
};

struct ShellWayOut {
  const char* name;
  int sig;  // 0: the user types exit
};

class ShellOnTerminal : public testing::InTempFolder, public ::testing::WithParamInterface<ShellWayOut> {};

// The command shell has the terminal's foreground while it runs. Left with exit, it gives the
// terminal back to the program, which reads the menu's keys again. SIGTERM or SIGHUP while it
// runs (sent by the shell itself, to the program that started it) ends the program with
// 128 + n, the shell's process group with it, and the terminal is the caller's again, its
// foreground and its modes.
TEST_P(ShellOnTerminal, EndsWithTheProgramAndGivesTheTerminalBack) {
  const int sig = GetParam().sig;
  CallerOnTerminal caller;
  if (!caller.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(caller.wait_for("Press any key to continue")) << caller.output();
  caller.type("x" + kChart);
  ASSERT_TRUE(caller.wait_for("ZENQARO MENU")) << caller.output();
  caller.type("5");
  ASSERT_TRUE(caller.wait_for("zq-shell$ ")) << caller.output();
  // The shell tells its process id in capitals, so that its answer is not the echo of the line.
  caller.type("echo shell-$$-pid | tr a-z A-Z\r");
  ASSERT_TRUE(caller.wait_for("-PID\r\n")) << caller.output();
  std::smatch shell;
  const std::string& out = caller.output();
  ASSERT_TRUE(std::regex_search(out, shell, std::regex("SHELL-(\\d+)-PID\r\n"))) << out;
  const pid_t shell_pid = static_cast<pid_t>(std::stol(shell.str(1)));
  ASSERT_TRUE(caller.wait_for("zq-shell$ ")) << caller.output();
  if (sig == 0) {
    caller.type("exit\r");
    ASSERT_TRUE(caller.wait_for("ZENQARO MENU")) << caller.output();
    caller.type("7");
  } else {
    caller.type(std::string("kill -") + (sig == SIGTERM ? "TERM" : "HUP") + " $PPID\r");
  }
  ASSERT_TRUE(caller.wait_for("caller: ")) << caller.output();
  EXPECT_EQ(caller.wait_end(std::chrono::seconds(5)), 0);
  const int status = sig == 0 ? 0 : 128 + sig;
  EXPECT_NE(caller.output().find("caller: " + std::to_string(status) + " caller\r\n"), std::string::npos)
      << "the program ends with " << status << " and the caller has the terminal's foreground: " << caller.output();
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(shell_pid)) << "the shell was left running";
  EXPECT_TRUE(caller.settings_as_before());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ShellOnTerminal,
                         ::testing::Values(ShellWayOut{"Exit", 0}, ShellWayOut{"SIGTERM", SIGTERM},
                                           ShellWayOut{"SIGHUP", SIGHUP}),
                         [](const ::testing::TestParamInfo<ShellWayOut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro
