// A graphics screen shown inline by the terminal front end against a fake terminal on a
// pseudo-terminal: the terminal is asked when the first graphics screen is shown, a key typed
// before its answer still reaches the Keyboard, the picture is sent in the protocol it answered
// for at the size its cells allow, and leaving the graphics brings the text screen back (a kitty
// picture removed). A silent terminal gets the file notice after the time-out.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "graphics_test_support.h"
#include "platform/display/terminal_front_end.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/errors.h"
#include "platform/machine/keyboard.h"

namespace zenqaro {
namespace {

struct InlineCase {
  const char* name;
  std::string answer;        // the terminal's reply to the query (empty: silence)
  std::string picture_sign;  // what the picture's stream must hold
  std::string removal;       // what leaving the graphics must send (empty: nothing)
};

void PrintTo(const InlineCase& c, std::ostream* os) { *os << c.name; }

// The child's side: shows a wheel, expects 'k' (typed before the answer) and then 'x', leaves
// the graphics, writes "back at the menu" and waits for a last key. Exit 0 when all keys came.
int show_wheel_and_read_keys(const std::string& screens) {
  setenv("TERM", "xterm-256color", 1);
  int code = 0;
  try {
    TerminalFrontEnd front_end(screens, LiveDisplaySettings{std::nullopt, false, false}, graphics_testing::wheel_naming());
    TextScreen text;
    text.write("the menu");
    front_end.show(text);
    Keyboard keys(text, front_end);
    GraphicsScreen wheel(GraphicsMode::kColour640x350);
    wheel.circle(319, 174, 100, 12);
    front_end.show_graphics(&wheel);
    if (keys.read_key() != "k") code |= 1;
    if (keys.read_key() != "x") code |= 2;
    front_end.show_graphics(nullptr);
    text.write(" back at the menu");
    keys.read_key();
  } catch (...) {
    code |= 4;
  }
  return code;
}

class InlineGraphics : public ::testing::TestWithParam<InlineCase> {
 protected:
  bool read_until(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[8192];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  graphics_testing::TempFolder screens;
  int master = -1;
  std::string output;
  size_t from = 0;
};

TEST_P(InlineGraphics, ThePictureComesInTheProtocolAnsweredAndTheMenuComesBack) {
  const InlineCase& c = GetParam();
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal on this system";
  if (pid == 0) _exit(show_wheel_and_read_keys(screens.path()));
  ASSERT_TRUE(read_until("the menu", std::chrono::seconds(10))) << "the text screen first";
  ASSERT_TRUE(read_until("\x1b[c", std::chrono::seconds(10))) << "the terminal is asked when the wheel is shown";
  from = output.size();
  const auto asked = std::chrono::steady_clock::now();
  type("k" + c.answer);
  EXPECT_TRUE(read_until(c.picture_sign, std::chrono::seconds(10))) << "no " << c.picture_sign;
  if (c.answer.empty()) {
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(2000)) << "about the time-out";
  }
  type("x");
  if (!c.removal.empty()) {
    EXPECT_TRUE(read_until(c.removal, std::chrono::seconds(10)));
  }
  EXPECT_TRUE(read_until("back at the menu", std::chrono::seconds(10)));
  type("q");
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    read_until("\x01never", std::chrono::milliseconds(50));
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the key typed before the answer was lost, 2: the next key, 4: an exception";
}

// Cells of 8x16 on 80x25: the picture may take 640x384 pixels, and is 512x384 at 4:3 (kitty:
// 64 x 24 cells).
INSTANTIATE_TEST_SUITE_P(
    Terminals, InlineGraphics,
    ::testing::Values(InlineCase{"Sixel", "\x1b[6;16;8t\x1b[?63;1;2;4;6c", "\x1bP0;1;0q\"1;1;512;384", ""},
                      InlineCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;c",
                                 "a=T,f=100,t=d,q=2,C=1,i=7,c=64,r=24,", "\x1b_Ga=d,d=I,q=2,i=7\x1b\\"},
                      InlineCase{"Silent", "", "Chartwheel saved as", ""}),
    [](const ::testing::TestParamInfo<InlineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro
