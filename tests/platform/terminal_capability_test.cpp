// The terminal's string capabilities, read from the system's terminfo descriptions.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include "platform/display/terminal_capability.h"

namespace zenqaro {
namespace {

// Loads the description of `name` as the current terminal for one test.
class LoadedTerminal {
 public:
  explicit LoadedTerminal(const char* name) {
    int error = 0;
    loaded_ = setupterm(name, STDOUT_FILENO, &error) == OK;
  }
  ~LoadedTerminal() {
    if (loaded_) del_curterm(cur_term);
  }
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

TEST(PlatformTerminalCapability, OnlyAStringTheDescriptionHasIsGiven) {
  {
    const LoadedTerminal xterm("xterm");
    ASSERT_TRUE(xterm.loaded());
    EXPECT_NE(terminal_capability("cup"), nullptr);
    // "cols" is a number, not a string: tigetstr answers (char*)-1.
    EXPECT_EQ(terminal_capability("cols"), nullptr);
  }
  const LoadedTerminal dumb("dumb");
  ASSERT_TRUE(dumb.loaded());
  EXPECT_EQ(terminal_capability("cup"), nullptr);
}

}  // namespace
}  // namespace zenqaro
