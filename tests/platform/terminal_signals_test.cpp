// The terminal given back exactly as it was after every signal that ends the program, signals
// that must not end it, Ctrl-C while the program waits for a slow printer command, and typed
// characters. Each case runs in a child process on a new pseudo-terminal.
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
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), -sig) << "the signal itself ends the program";
    EXPECT_TRUE(program.settings_as_before());
    EXPECT_NE(program.output().find("\033[?1049l"), std::string::npos) << "the main screen is back";
  }
}

// A printer command that has gone away and a file over its size limit are failing writes, not
// the end of the program.
TEST(PlatformTerminalSignals, BrokenPipeAndFileSizeSignalsDoNotEndTheProgram) {
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(signal_name(sig));
    ProgramOnTerminal program(wait_for_a_key);
    if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
    program.go();
    ASSERT_TRUE(program.wait_for("waiting"));
    program.send(sig);
    EXPECT_EQ(program.wait_end(std::chrono::milliseconds(300)), 1000) << "still running";
    program.type("\x03");
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), kBreakExit);
    EXPECT_TRUE(program.settings_as_before());
  }
}

TEST(PlatformTerminalSignals, CtrlCEndsTheProgramWhileASlowPrinterCommandRuns) {
  ProgramOnTerminal program([](TerminalFrontEnd& front_end, TextScreen& screen) {
    PlatformSettings settings;
    settings.printer = "|sleep 5";
    auto printer = open_printer(settings);
    printer->write("report\r\n");
    screen.write("spooling");
    front_end.show(screen);
    printer->close();  // waits for the command
  });
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  program.go();
  ASSERT_TRUE(program.wait_for("spooling"));
  const auto typed = Clock::now();
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(4)), -SIGINT);
  EXPECT_LT(Clock::now() - typed, std::chrono::seconds(1));
  EXPECT_TRUE(program.settings_as_before());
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
