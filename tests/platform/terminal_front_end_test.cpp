// The terminal front end on a pseudo-terminal: what it draws, the keys it delivers, CTRL-BREAK,
// the message for a small terminal, and the terminal given back as it was.
#include "platform/display/terminal_front_end.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/machine/errors.h"

namespace zenqaro {
namespace {

constexpr int kBreakExit = 99;

// Runs `body` in a child process whose standard input and output are a new pseudo-terminal of
// the given size; the test talks to it through the terminal's other end.
class PseudoTerminal {
 public:
  PseudoTerminal(int columns, int rows, const std::function<int(TerminalFrontEnd&, TextScreen&)>& body,
                 bool ignore_hang_up = false) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      if (ignore_hang_up) signal(SIGHUP, SIG_IGN);
      int code = 0;
      try {
        TextScreen screen;
        TerminalFrontEnd front_end;
        code = body(front_end, screen);
      } catch (const ProgramBreak&) {
        code = kBreakExit;
      } catch (...) {
        code = 98;
      }
      termios now{};
      tcgetattr(STDIN_FILENO, &now);
      // Tell the test whether the terminal is back in its ordinary line mode.
      if (!(now.c_lflag & ICANON) || !(now.c_lflag & ECHO)) code += 100;
      _exit(code);
    }
  }
  ~PseudoTerminal() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Reads the terminal until `text` has appeared (or a few seconds have passed).
  bool wait_for(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  int exit_code() {
    // Keep draining the terminal so that the child never blocks on a full one.
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        drain();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buf[4096];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) output_.append(buf, static_cast<size_t>(n));
      }
    }
  }
  const std::string& output() const { return output_; }
  // Everything the program wrote before it ended.
  void drain() {
    pollfd p{master_, POLLIN, 0};
    char buf[4096];
    while (poll(&p, 1, 0) > 0) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      output_.append(buf, static_cast<size_t>(n));
    }
  }
  void send(int sig) { kill(pid_, sig); }
  // Closes the terminal's other end, as a closed terminal window does, and waits for the end.
  int hang_up_and_wait() {
    close(master_);
    master_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > deadline) return -1000;
      usleep(10000);
    }
  }
  // The terminal's modes as the program left them.
  bool in_line_mode() const {
    termios now{};
    if (tcgetattr(master_, &now) != 0) return false;
    return (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string output_;
};

TEST(PlatformTerminalFrontEnd, DrawsTheScreenAndDeliversPcKeys) {
  PseudoTerminal pty(80, 25, [](TerminalFrontEnd& front_end, TextScreen& screen) {
    screen.locate(3, 32);
    screen.set_colour(12);
    screen.write("ZENQARO MENU");
    screen.write(std::string(1, static_cast<char>(248)));  // the degree sign
    // F1, then Enter, then an arrow key: 0 ';' 13 0 'H'.
    int code = 0;
    for (int expected : std::initializer_list<int>{0, ';', 13, 0, 'H'}) code = code * 2 + (front_end.wait_byte(screen) == expected);
    return code;  // 31 when every byte was right
  });
  if (!pty.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(pty.wait_for("ZENQARO MENU")) << pty.output();
  EXPECT_NE(pty.output().find("\u00B0"), std::string::npos) << "the degree sign is shown as itself";
  pty.type("\033OP\r\033OA");
  EXPECT_EQ(pty.exit_code(), 31);
}

TEST(PlatformTerminalFrontEnd, CtrlCIsCtrlBreakAndTheTerminalIsGivenBack) {
  PseudoTerminal pty(80, 25, [](TerminalFrontEnd& front_end, TextScreen& screen) {
    screen.write("waiting");
    front_end.wait_byte(screen);
    return 0;
  });
  if (!pty.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(pty.wait_for("waiting"));
  pty.type("\x03");
  EXPECT_EQ(pty.exit_code(), kBreakExit);
}

TEST(PlatformTerminalFrontEnd, HangUpAndTerminationGiveTheTerminalBackAndEndTheProgram) {
  for (int sig : {SIGHUP, SIGTERM}) {
    PseudoTerminal pty(80, 25, [](TerminalFrontEnd& front_end, TextScreen& screen) {
      screen.write("waiting");
      front_end.wait_byte(screen);
      return 0;
    });
    if (!pty.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
    ASSERT_TRUE(pty.wait_for("waiting"));
    EXPECT_FALSE(pty.in_line_mode()) << "the program reads single keys";
    pty.send(sig);
    EXPECT_EQ(pty.exit_code(), 128 + sig) << "the signal ends the program";
    EXPECT_NE(pty.output().find("\033[?1049l"), std::string::npos) << "the terminal's own screen is back";
    EXPECT_TRUE(pty.in_line_mode());
  }
}

TEST(PlatformTerminalFrontEnd, AClosedTerminalEndsTheProgramEvenWhenHangUpIsIgnored) {
  PseudoTerminal pty(80, 25, [](TerminalFrontEnd& front_end, TextScreen& screen) {
    screen.write("waiting");
    front_end.wait_byte(screen);
    return 0;
  }, /*ignore_hang_up=*/true);
  if (!pty.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(pty.wait_for("waiting"));
  const int code = pty.hang_up_and_wait();
  EXPECT_TRUE(code == kBreakExit || code == kBreakExit + 100) << code;
}

TEST(PlatformTerminalFrontEnd, ASmallTerminalAsksToBeEnlarged) {
  PseudoTerminal pty(60, 20, [](TerminalFrontEnd& front_end, TextScreen& screen) {
    screen.write("hidden");
    return front_end.wait_byte(screen) == 3 ? 1 : 0;
  });
  if (!pty.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(pty.wait_for("Please")) << pty.output();
  EXPECT_TRUE(pty.wait_for("enlarge it.")) << pty.output();
  EXPECT_EQ(pty.output().find("hidden"), std::string::npos);
  pty.type("\x03");
  EXPECT_EQ(pty.exit_code(), kBreakExit);
}

}  // namespace
}  // namespace zenqaro
