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

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "platform/devices.h"
#include "platform/errors.h"
#include "platform/terminal_front_end.h"

namespace zenqaro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBreakExit = 99;

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A child on a new pseudo-terminal that waits for "go" in the terminal's ordinary line mode,
// so that the test can read the settings before the program takes the terminal over, and then
// runs `body` with a terminal front end.
class ProgramOnTerminal {
 public:
  explicit ProgramOnTerminal(const std::function<void(TerminalFrontEnd&, TextScreen&)>& body) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      char line[8];
      if (read(STDIN_FILENO, line, sizeof line) <= 0) _exit(97);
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
    }
    if (pid_ > 0) tcgetattr(master_, &before_);
  }
  ~ProgramOnTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  void go() { type("go\n"); }
  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  void send(int sig) { kill(pid_, sig); }

  // Reads the terminal until `text` has appeared; false after a few seconds.
  bool wait_for(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() > deadline || !read_some(100)) {
        if (Clock::now() > deadline) return false;
      }
    }
    return true;
  }
  // Waits up to `limit` for the end: the exit code, or minus the signal; 1000 if still running.
  int wait_end(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (read_some(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      if (Clock::now() > deadline) return 1000;
      read_some(10);
    }
  }
  bool settings_as_before() const {
    termios now{};
    return tcgetattr(master_, &now) == 0 && same_settings(before_, now);
  }
  const std::string& output() const { return output_; }

 private:
  bool read_some(int wait_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios before_{};
  std::string output_;
};

void wait_for_a_key(TerminalFrontEnd& front_end, TextScreen& screen) {
  screen.write("waiting");
  front_end.wait_byte(screen);
}

std::string signal_name(int sig) { return sigabbrev_np(sig) ? sigabbrev_np(sig) : std::to_string(sig); }

TEST(PlatformTerminalSignals, EverySignalThatEndsTheProgramGivesTheTerminalBackAsItWas) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU}) {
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
