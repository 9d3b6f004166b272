// The program inside a real tmux (a server of its own on its own socket, detached, 100x40):
// tmux passes no graphics protocol on and takes a kitty graphics query for the pane's title, so
// the program asks nothing and saves the wheel as a file; the pane's title is what it was
// before the program ran, while the wheel is shown and after the program has ended. In a pane
// of 23 rows the program shows its screens in the rows there are.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::TempDir;
using testing::write_file;

// tmux tells nothing when a pane changes: the pane is read again after this pause.
constexpr std::chrono::milliseconds kLookAgain{20};
const std::string kChart = "Will I get the job?\r02 SEP 1990\r2.45\rP\r5\r74.00\r40.43\rP\r\r";

// What a shell command writes on its standard output, and whether it succeeded.
struct CommandResult {
  bool ok = false;
  std::string output;
};

CommandResult run_command(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string hex_bytes(const std::string& text) {
  std::string out;
  char byte[4];
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof byte, " %02x", c);
    out += byte;
  }
  return out;
}

class ZenqaroInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!run_command("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
    write_file(dir_.file("OPTIONS.FIL"), "0\r\n");
    tmux_ = "tmux -S " + quoted(dir_.file("tmux.socket")) + " -f /dev/null ";
  }
  void TearDown() override {
    if (!tmux_.empty()) run_command(tmux_ + "kill-server");
  }
  CommandResult tmux(const std::string& arguments) const { return run_command(tmux_ + arguments); }
  std::string pane_title() const { return tmux("display-message -p -t zq " + quoted("#{pane_title}")).output; }
  void type(const std::string& keys) const { ASSERT_TRUE(tmux("send-keys -t zq -H" + hex_bytes(keys)).ok); }
  // Reads the pane until `text` is on it; false after ten seconds.
  bool wait_for_pane(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tmux("capture-pane -p -t zq").output.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(kLookAgain);
    }
    return true;
  }
  bool wait_for_end() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tmux("display-message -p -t zq " + quoted("#{pane_dead}")).output != "1\n") {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(kLookAgain);
    }
    return true;
  }
  std::string pane_text() const { return tmux("capture-pane -p -t zq").output; }

  TempDir dir_;
  std::string tmux_;
};

TEST_F(ZenqaroInTmux, ShowsTheWheelAsAFileAndLeavesThePaneTitleAsItWas) {
  // The pane waits for a line before it starts the program, so that its title can be read first.
  const std::string program = std::string("read go; exec env -u DISPLAY -u WAYLAND_DISPLAY -u ZENQARO_DISPLAY ") +
                              "ZENQARO_CLOCK=14:45:00 ZENQARO_SCREENS=. " + ZENQARO_BINARY;
  ASSERT_TRUE(tmux("new-session -d -s zq -x 100 -y 40 -c " + quoted(dir_.path().string()) + " " +
                   quoted("sh -c \"" + program + "\""))
                  .ok);
  ASSERT_TRUE(tmux("set-option -t zq remain-on-exit on").ok);
  const std::string title_before = pane_title();
  ASSERT_FALSE(title_before.empty());

  type("go\r");
  ASSERT_TRUE(wait_for_pane("Press any key to continue")) << pane_text();
  type("x" + kChart);
  ASSERT_TRUE(wait_for_pane("ZENQARO MENU")) << pane_text();
  type("1JOB?\r");
  ASSERT_TRUE(wait_for_pane("Chartwheel saved as ./wheel-")) << pane_text();
  EXPECT_EQ(pane_title(), title_before) << "while the wheel is shown";

  type("x");
  ASSERT_TRUE(wait_for_pane("ZENQARO MENU")) << pane_text();
  type("7");
  ASSERT_TRUE(wait_for_end()) << pane_text();
  EXPECT_EQ(pane_title(), title_before) << "after the program has ended";
}

// A pane of 80x23, as tmux gives a window of 24 rows under its status line: tmux takes no
// request to grow, and the program shows its screens in the rows there are. The title is whole
// (its text spans rows 2 to 24); a report page that fills the screen shows its last 23 rows,
// the first row marked at its end, in reverse video, for the rows hidden above it.
TEST_F(ZenqaroInTmux, ShowsTheProgramInAPaneOf23Rows) {
  const std::string program = std::string("read go; exec env -u DISPLAY -u WAYLAND_DISPLAY -u ZENQARO_DISPLAY ") +
                              "ZENQARO_CLOCK=14:45:00 ZENQARO_SCREENS=. " + ZENQARO_BINARY;
  ASSERT_TRUE(tmux("new-session -d -s zq -x 80 -y 23 -c " + quoted(dir_.path().string()) + " " +
                   quoted("sh -c \"" + program + "\""))
                  .ok);
  ASSERT_TRUE(tmux("set-option -t zq remain-on-exit on").ok);
  ASSERT_EQ(tmux("display-message -p -t zq " + quoted("#{pane_height}")).output, "23\n");

  type("go\r");
  ASSERT_TRUE(wait_for_pane("Press <CTRL-BREAK> at any time")) << pane_text();
  const std::string title = pane_text();
  EXPECT_NE(title.find("*************************************\n                               THE ZENQARO"),
            std::string::npos)
      << title;
  EXPECT_EQ(title.find("enlarge"), std::string::npos) << title;
  type("x" + kChart);
  ASSERT_TRUE(wait_for_pane("7. Exit Zenqaro.")) << pane_text();
  type("2");
  ASSERT_TRUE(wait_for_pane("Peregrine - SUN VENUS MARS JUPITER MOON")) << pane_text();
  type("k");
  ASSERT_TRUE(wait_for_pane("Under Sun's Beam")) << pane_text();
  const std::string page = pane_text();
  const std::string first_row = page.substr(0, page.find('\n'));
  EXPECT_EQ(first_row, "Under Sun's Beam - MERCURY VENUS" + std::string(47, ' ') + "\u25b2")
      << "the rows above are hidden, and marked in the last column: " << page;
  const std::string marked = tmux("capture-pane -p -e -t zq").output;
  EXPECT_NE(marked.substr(0, marked.find('\n')).find("\x1b[7m"), std::string::npos) << "in reverse video";
  type("\x03");
  ASSERT_TRUE(wait_for_end()) << pane_text();
}

}  // namespace
}  // namespace zenqaro
