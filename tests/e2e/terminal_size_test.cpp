// The program on a terminal that is not 80x25 at the start. A terminal of 80x24 is asked to grow
// to 80x25: one that obeys shows the program and gets its size back at the end, however the
// program ends; one of 24 or 23 rows that refuses shows the program in the rows it has, the
// inline wheel too; one of fewer rows that refuses keeps the message to enlarge it. A terminal
// that grows to 100x40 before the first key shows the inline wheel from its top row.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "support/in_temp_folder.h"
#include "support/machine_fixture.h"
#include "support/pseudo_terminal.h"

namespace zenqaro {
namespace {

using testing::TempDir;
using testing::write_file;

const std::string kChart = "Will I get the job?\r02 SEP 1990\r2.45\rP\r5\r74.00\r40.43\rP\r\r";
const std::string kGrowRequest = "\x1b[8;25;80t";
const std::string kSizeGivenBack = "\x1b[8;24;80t";

// The program on a new pseudo-terminal of 80 columns and `rows` rows in the current folder,
// started at once; `display` is its ZENQARO_DISPLAY (none when empty).
class ZenqaroOnSmallTerminal : public testing::ChildOnTerminal {
 public:
  explicit ZenqaroOnSmallTerminal(const std::string& display = "", int rows = 24)
      : ChildOnTerminal(
            [&display] {
              setenv("ZENQARO_CLOCK", "14:45:00", 1);
              unsetenv("DISPLAY");
              unsetenv("WAYLAND_DISPLAY");
              unsetenv("ZENQARO_SCREENS");
              if (display.empty())
                unsetenv("ZENQARO_DISPLAY");
              else
                setenv("ZENQARO_DISPLAY", display.c_str(), 1);
              execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
            },
            80, rows) {
    if (started()) go();
  }
};

class TerminalSize : public testing::InTempFolder {};

struct WayOut {
  const char* name;
  int sig;  // 0: Ctrl-C at the title screen
};

class TerminalThatGrows : public TerminalSize, public ::testing::WithParamInterface<WayOut> {};

TEST_P(TerminalThatGrows, ShowsTheProgramAndGetsItsSizeBackAtTheEnd) {
  ZenqaroOnSmallTerminal program;
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for(kGrowRequest)) << program.output();
  program.resize(80, 25);  // the terminal does what it was asked
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  EXPECT_EQ(program.output().find(kSizeGivenBack), std::string::npos) << "not before the end";
  if (GetParam().sig == 0) {
    program.type("\x03");
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 130);
  } else {
    program.send(GetParam().sig);
    EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 128 + GetParam().sig);
  }
  EXPECT_TRUE(program.wait_for(kSizeGivenBack)) << program.output();
  EXPECT_TRUE(program.settings_as_before());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalThatGrows,
                         ::testing::Values(WayOut{"CtrlC", 0}, WayOut{"SIGTERM", SIGTERM},
                                           WayOut{"SIGHUP", SIGHUP}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// 22 rows are too few for the program's screens: the message stays.
TEST_F(TerminalSize, ATerminalTooShortThatRefusesToGrowKeepsTheMessageAndItsSize) {
  ZenqaroOnSmallTerminal program("", 22);
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for(kGrowRequest)) << program.output();
  ASSERT_TRUE(program.wait_for("enlarge")) << program.output();
  program.type("x");  // no key reaches the program while it cannot be seen
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 130);
  EXPECT_EQ(program.output().find("Press any key"), std::string::npos) << program.output();
  EXPECT_EQ(program.output().find("\x1b[8;22;80t"), std::string::npos) << "a size it never left";
  EXPECT_TRUE(program.settings_as_before());
}

class ShortTerminal : public TerminalSize, public ::testing::WithParamInterface<int> {};

// A terminal of 24 rows (a terminal emulator as it opens) or 23 (a tmux pane under its status
// line) that refuses to grow shows the program all the same: its screens, its keys, its end.
TEST_P(ShortTerminal, ThatRefusesToGrowShowsTheProgram) {
  const int rows = GetParam();
  ZenqaroOnSmallTerminal program("", rows);
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for(kGrowRequest)) << program.output();
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("7");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 0);
  EXPECT_EQ(program.output().find("enlarge"), std::string::npos) << program.output();
  EXPECT_EQ(program.output().find("\x1b[8;" + std::to_string(rows) + ";80t"), std::string::npos)
      << "a size it never left";
  EXPECT_TRUE(program.settings_as_before());
}

INSTANTIATE_TEST_SUITE_P(Rows, ShortTerminal, ::testing::Values(24, 23),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; });

// The last match of `pattern` in `text`, or an empty match.
std::smatch last_match(const std::string& text, const std::regex& pattern) {
  std::smatch last;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    last = *it;
  return last;
}

class WheelAfterAResize : public TerminalSize, public ::testing::WithParamInterface<const char*> {};

// The terminal starts at 80x24 (the program sets the scroll region for 24 rows), grows to
// 100x40 before the first key, and then shows the wheel inline: the scroll region covers the
// whole terminal and the cursor stands at its top left when the picture is drawn, and the
// picture fits above the last row, so its first row is the terminal's first row.
TEST_P(WheelAfterAResize, DrawsThePictureFromTheTerminalsFirstRow) {
  const std::string display = GetParam();
  ZenqaroOnSmallTerminal program(display);
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.resize(100, 40);
  // The resize draws the screen afresh.
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("1JOB?\r");
  ASSERT_TRUE(program.wait_for("\x1b[c")) << "the terminal is asked for its cell size";
  program.type("\x1b[?62;4c");  // a terminal that speaks sixel, and tells no cell size
  const std::string start = display == "sixel" ? "\x1bP0;1;0q\"1;1;" : "\x1b_Ga=T";
  ASSERT_TRUE(program.wait_for(start)) << program.output();
  ASSERT_TRUE(program.wait_for("\x1b\\")) << "the picture is complete";
  const std::string& out = program.output();
  const size_t picture = out.rfind(start);
  const std::string before = out.substr(0, picture);

  const std::smatch region = last_match(before, std::regex("\x1b\\[(\\d+);(\\d+)r"));
  ASSERT_FALSE(region.empty()) << "a scroll region is set";
  EXPECT_EQ(region.str(1) + ";" + region.str(2), "1;40") << "the scroll region is the whole terminal";
  const std::smatch cursor = last_match(before, std::regex("\x1b\\[(\\d+);(\\d+)H"));
  ASSERT_FALSE(cursor.empty());
  EXPECT_GT(cursor.position(0), region.position(0)) << "the cursor is placed after the region is set";
  EXPECT_EQ(cursor.str(1) + ";" + cursor.str(2), "1;1");

  const std::string picture_bytes = out.substr(picture, 200);
  std::smatch size;
  if (display == "sixel") {
    ASSERT_TRUE(std::regex_search(picture_bytes, size, std::regex("^\x1bP0;1;0q\"1;1;(\\d+);(\\d+)")));
    EXPECT_LE(std::stoi(size.str(2)), 39 * 16) << "the picture fits above the last row";
    EXPECT_GT(std::stoi(size.str(1)), 80 * 8) << "the picture is made for the new width";
  } else {
    ASSERT_TRUE(std::regex_search(picture_bytes, size, std::regex(",c=(\\d+),r=(\\d+),")));
    EXPECT_LE(std::stoi(size.str(2)), 39) << "the picture fits above the last row";
    EXPECT_GT(std::stoi(size.str(1)), 80) << "the picture is made for the new width";
  }
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 130);
}

INSTANTIATE_TEST_SUITE_P(Inline, WheelAfterAResize, ::testing::Values("sixel", "kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class WheelOnAShortTerminal : public TerminalSize, public ::testing::WithParamInterface<const char*> {};

// A terminal of 24 rows that refuses to grow shows the inline wheel in the rows it has: the
// picture fits above its last row.
TEST_P(WheelOnAShortTerminal, FitsThePictureToTheRowsThereAre) {
  const std::string display = GetParam();
  ZenqaroOnSmallTerminal program(display);
  if (!program.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
  ASSERT_TRUE(program.wait_for("Press any key to continue")) << program.output();
  program.type("x" + kChart);
  ASSERT_TRUE(program.wait_for("ZENQARO MENU")) << program.output();
  program.type("1JOB?\r");
  ASSERT_TRUE(program.wait_for("\x1b[c")) << "the terminal is asked for its cell size";
  program.type("\x1b[?62;4c");  // a terminal that speaks sixel, and tells no cell size
  const std::string start = display == "sixel" ? "\x1bP0;1;0q\"1;1;" : "\x1b_Ga=T";
  ASSERT_TRUE(program.wait_for(start)) << program.output();
  ASSERT_TRUE(program.wait_for("\x1b\\")) << "the picture is complete";
  const std::string& out = program.output();
  const std::string picture_bytes = out.substr(out.rfind(start), 200);
  std::smatch size;
  if (display == "sixel") {
    ASSERT_TRUE(std::regex_search(picture_bytes, size, std::regex("^\x1bP0;1;0q\"1;1;(\\d+);(\\d+)")));
    EXPECT_LE(std::stoi(size.str(2)), 23 * 16) << "the picture fits above the last row";
    EXPECT_GE(std::stoi(size.str(2)), 22 * 16) << "the picture takes the rows there are";
  } else {
    ASSERT_TRUE(std::regex_search(picture_bytes, size, std::regex(",c=(\\d+),r=(\\d+),")));
    EXPECT_EQ(std::stoi(size.str(2)), 23) << "the picture takes the rows above the last one";
  }
  program.type("\x03");
  EXPECT_EQ(program.wait_end(std::chrono::seconds(5)), 130);
}

INSTANTIATE_TEST_SUITE_P(Inline, WheelOnAShortTerminal, ::testing::Values("sixel", "kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace zenqaro
