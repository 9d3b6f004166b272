// The terminal given back exactly as it was after every signal that ends the program, signals
// that must not end it, Ctrl-C while the program waits for a slow printer command (which ends
// with it), and typed characters. Each case runs in a child process on a new pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/printer.h"
#include "platform/display/terminal_front_end.h"
#include "platform/machine/errors.h"
#include "support/pseudo_terminal.h"
#include "support/stuck_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBreakExit = 99;

// A child on a new pseudo-terminal that runs `body` with a terminal front end once "go" has
// been typed; it ends with 0, kBreakExit for CTRL-BREAK, or 98 for any other exception.
class ProgramOnTerminal : public testing::ChildOnTerminal {
 public:
  explicit ProgramOnTerminal(const std::function<void(TerminalFrontEnd&, TextScreen&)>& body)
      : ChildOnTerminal([&body] {
          int code = 0;
          try {
            TextScreen screen;
            TerminalFrontEnd front_end;
            body(front_end, screen);
          } catch (const ProgramBreak&) {
            code = kBreakExit;
          } catch (...) {
            code = 98;
          }
          _exit(code);
        }) {}
};

void wait_for_a_key(TerminalFrontEnd& front_end, TextScreen& screen) {
  screen.write("waiting");
  front_end.wait_byte(screen);
}

std::string signal_name(int sig) {
  if (sig == SIGRTMIN) return "RTMIN";
  if (sig == SIGRTMAX) return "RTMAX";
  if (sig > SIGRTMIN && sig < SIGRTMAX) return "RTMIN+" + std::to_string(sig - SIGRTMIN);
  return sigabbrev_np(sig) ? sigabbrev_np(sig) : std::to_string(sig);
}

// Every signal a process can be sent whose default action ends it: all of them but the ones
// that are ignored, stop or continue the process by default, SIGKILL (which no program can
// act on), SIGPIPE and SIGXFSZ (which the program ignores) and the C library's own two below
// SIGRTMIN.
std::vector<int> signals_that_end_a_process() {
  const std::vector<int> not_ending = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT,
                                       SIGCHLD, SIGURG,  SIGWINCH, SIGPIPE, SIGXFSZ};
  std::vector<int> out;
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (sig > SIGSYS && sig < SIGRTMIN) continue;
    if (std::find(not_ending.begin(), not_ending.end(), sig) == not_ending.end()) out.push_back(sig);
  }
  return out;
}

// The signals of a fault in the program itself (an illegal instruction, a bad address, ...).
const std::vector<int> kFaultSignals = {SIGSYS, SIGTRAP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

TEST(PlatformTerminalSignals, EverySignalThatEndsTheProgramGivesTheTerminalBackAsItWas) {
  const std::vector<int> signals = signals_that_end_a_process();
  for (int named : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU})
    ASSERT_NE(std::find(signals.begin(), signals.end(), named), signals.end()) << signal_name(named);
  for (int rt : {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX})
    ASSERT_NE(std::find(signals.begin(), signals.end(), rt), signals.end()) << signal_name(rt);
  for (int sig : signals) {
    SCOPED_TRACE(signal_name(sig));
    ProgramOnTerminal program(wait_for_a_key);
    if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
    program.go();
    ASSERT_TRUE(program.wait_for("waiting"));
    EXPECT_FALSE(program.settings_as_before()) << "the program reads single keys";
    program.send(sig);
    // A signal sent to the program ends it with 128 + n; one of a fault in the program itself
    // goes on to its own action once the terminal is back.
    const bool fault = std::find(kFaultSignals.begin(), kFaultSignals.end(), sig) != kFaultSignals.end();
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), fault ? -sig : 128 + sig) << "the signal ends the program";
    EXPECT_TRUE(program.settings_as_before());
    EXPECT_NE(program.output().find("\033[?1049l"), std::string::npos) << "the main screen is back";
  }
}

// Writes "waiting", then answers every key with "alive".
void answer_keys(TerminalFrontEnd& front_end, TextScreen& screen) {
  screen.write("waiting");
  for (;;) {
    front_end.wait_byte(screen);
    screen.write(" alive");
  }
}

// A printer command that has gone away and a file over its size limit are failing writes, not
// the end of the program: it still answers a key typed after the signal was sent. (An ignored
// signal is discarded when it is sent, so it cannot come after the key.)
TEST(PlatformTerminalSignals, BrokenPipeAndFileSizeSignalsDoNotEndTheProgram) {
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(signal_name(sig));
    ProgramOnTerminal program(answer_keys);
    if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
    program.go();
    ASSERT_TRUE(program.wait_for("waiting"));
    program.send(sig);
    program.type("k");
    EXPECT_TRUE(program.wait_for("alive")) << "still running";
    program.type("\x03");
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), kBreakExit);
    EXPECT_TRUE(program.settings_as_before());
  }
}

// The printer command takes nothing, so the program waits for it (within a time-out of a
// minute): Ctrl-C ends the program (status 130, as a shell counts SIGINT), and the command's
// process group with it, and the terminal is given back.
TEST(PlatformTerminalSignals, CtrlCEndsTheProgramAndTheSlowPrinterCommand) {
  testing::TempDir dir;
  testing::StuckPrinterCommand command(dir.path().string());
  PlatformSettings settings;
  settings.printer = command.target();
  settings.printer_time_out = std::chrono::minutes(1);
  ProgramOnTerminal program([&settings](TerminalFrontEnd& front_end, TextScreen& screen) {
    auto printer = open_printer(settings);
    printer->write("report\r\n");
    screen.write("spooling");
    front_end.show(screen);
    printer->close();  // waits for the command
    _exit(0);
  });
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  program.go();
  ASSERT_TRUE(program.wait_for("spooling"));
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never started";
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(10)), 130);
  EXPECT_TRUE(program.settings_as_before());
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

// Typed characters follow the headless front end's rule: a UTF-8 character of the PC's set is
// its byte, any other "?", and a byte that is not UTF-8 is a PC byte itself.
TEST(PlatformTerminalSignals, TypedCharactersBecomePcBytes) {
  ProgramOnTerminal program([](TerminalFrontEnd& front_end, TextScreen& screen) {
    screen.write("waiting");
    for (int expected : std::initializer_list<int>{0x94, 'x', '?', 0x94, 0xC3, 'y'})
      if (front_end.wait_byte(screen) != expected) _exit(1);
    _exit(0);
  });
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  program.go();
  ASSERT_TRUE(program.wait_for("waiting"));
  program.type("\x94x\xE2\x82\xAC\xC3\xB6\xC3y");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(3)), 0);
}

}  // namespace
}  // namespace zenqaro
