// The program on a real terminal (a pseudo-terminal) ended by SIGTERM or SIGHUP while the
// report is on the screen and while the wheel is shown: the signal ends it, the terminal is
// given back exactly as it was, and no file is left half written.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;
using Clock = std::chrono::steady_clock;

// The program started on a new 80x25 pseudo-terminal in the current folder. The child waits for
// a line in the terminal's ordinary mode before it starts the program, so that the settings can
// be read before the program takes the terminal over.
class ZenqaroOnTerminal {
 public:
  ZenqaroOnTerminal() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("ZENQARO_CLOCK", "14:45:00", 1);
      setenv("ZENQARO_SCREENS", ".", 1);
      unsetenv("DISPLAY");  // the wheel is saved as a picture, never shown in a window
      unsetenv("WAYLAND_DISPLAY");
      char line[8];
      if (read(STDIN_FILENO, line, sizeof line) <= 0) _exit(97);
      execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ > 0) {
      tcgetattr(master_, &before_);
      type("go\n");
    }
  }
  ~ZenqaroOnTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void send(int sig) { kill(pid_, sig); }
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
    return tcgetattr(master_, &now) == 0 && before_.c_iflag == now.c_iflag &&
           before_.c_oflag == now.c_oflag && before_.c_cflag == now.c_cflag &&
           before_.c_lflag == now.c_lflag && std::memcmp(before_.c_cc, now.c_cc, sizeof now.c_cc) == 0;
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
  std::string keys;        // typed after the title screen
  const char* shown;       // the text that tells that the moment has come
};

struct SignalCase {
  Moment moment;
  int sig;
};

const std::string kChart = "Will I get the job?\r02 SEP 1990\r2.45\rP\r5\r74.00\r40.43\rP\r\r";

class SignalOnTerminal : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    here_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    write_file("OPTIONS.FIL", "0\r\n");
  }
  void TearDown() override { std::filesystem::current_path(here_); }
  TempDir dir_;
  std::filesystem::path here_;
};

TEST_P(SignalOnTerminal, EndsTheProgramAndGivesTheTerminalBack) {
  const SignalCase& c = GetParam();
  ZenqaroOnTerminal program;
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type(c.moment.keys);
  ASSERT_TRUE(program.wait_for(c.moment.shown)) << program.output();
  EXPECT_FALSE(program.settings_as_before()) << "the program reads single keys";
  program.send(c.sig);
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), -c.sig) << "the signal itself ends the program";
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
  EXPECT_EQ(pictures > 0, c.moment.keys[0] == '1') << "pictures only of the wheel";
}

const Moment kDuringTheReport{"DuringTheReport", "2", "Peregrine"};
// The question does not fit the wheel: it asks for a shorter one first.
const Moment kDuringTheWheel{"DuringTheWheel", "1JOB?\r", "Chartwheel saved as"};

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalOnTerminal,
    ::testing::Values(SignalCase{kDuringTheReport, SIGTERM}, SignalCase{kDuringTheReport, SIGHUP},
                      SignalCase{kDuringTheWheel, SIGTERM}, SignalCase{kDuringTheWheel, SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& info) {
      return std::string(info.param.moment.name) + (info.param.sig == SIGTERM ? "_SIGTERM" : "_SIGHUP");
    });

}  // namespace
}  // namespace zenqaro
