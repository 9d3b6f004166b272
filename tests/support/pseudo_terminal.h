// A child process on a new pseudo-terminal (80x25 unless told otherwise), for tests of what the program leaves of a real
// terminal. The child waits for a line ("go") in the terminal's ordinary mode before it runs its
// body, so that the test can read the settings before the program takes the terminal over.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

namespace zenqaro::testing {

inline bool same_terminal_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class ChildOnTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  // `body` runs in the child with TERM=xterm-256color, outside any tmux or screen, once "go"
  // has been typed; it must end the child (exec or _exit).
  explicit ChildOnTerminal(const std::function<void()>& body, int columns = 80, int rows = 25) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("TMUX");
      unsetenv("STY");
      char line[8];
      if (read(STDIN_FILENO, line, sizeof line) <= 0) _exit(97);
      body();
      _exit(127);
    }
    if (pid_ > 0) tcgetattr(master_, &before_);
  }
  ~ChildOnTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  ChildOnTerminal(const ChildOnTerminal&) = delete;
  ChildOnTerminal& operator=(const ChildOnTerminal&) = delete;

  bool started() const { return pid_ > 0; }
  void go() { type("go\n"); }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void send(int sig) { kill(pid_, sig); }
  // Resizes the terminal, as a terminal emulator does when its window changes (the child is
  // told by SIGWINCH).
  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // Reads the terminal until `text` has appeared since the last call; false after ten seconds.
  bool wait_for(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (output_.find(text, seen_) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      read_some(50);
    }
    seen_ = output_.find(text, seen_) + text.size();
    return true;
  }
  // The exit code, or minus the signal that ended it; 1000 when it still runs after `limit`.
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
    return tcgetattr(master_, &now) == 0 && same_terminal_settings(before_, now);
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
  size_t seen_ = 0;
};

}  // namespace zenqaro::testing
