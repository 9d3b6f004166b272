// Asking the terminal for its graphics: the replies read from pieces of any size with the keys
// typed meanwhile kept, and the whole query against a fake terminal on a pseudo-terminal:
// kitty, sixel, neither, and a terminal that stays silent, which costs the time-out.
#include "platform/display/terminal_query.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace zenqaro {
namespace {

// Two groups of parameterised tests check the terminal query from both sides. The first feeds
// fixed byte strings to a TerminalReplyReader and compares the TerminalGraphics it fills and the
// bytes it leaves for the keyboard with the expectations in a ReplyCase. The second runs
// query_terminal_graphics in a forked child, while the parent plays the terminal on the master
// side: it reads the query up to its last sequence, writes the case's answer, then collects a
// one-line report from the child through a pipe.
struct ReplyCase {
  const char* name;
  std::string bytes;
  bool answered, kitty, sixel;
  int cell_width, cell_height, window_width, window_height;
  std::string other;  // the bytes kept for the keyboard, at the end
};

class TerminalReplies : public ::testing::TestWithParam<ReplyCase> {
 protected:
  // Called once the case's bytes have all been fed. With true, other_bytes also hands over a
  // sequence still waiting for its end, so the lone ESC of "q\x1b" counts as a key.
  void expect_read(const TerminalReplyReader& reader) {
    const ReplyCase& c = GetParam();
    const TerminalGraphics& g = reader.result();
    EXPECT_EQ(g.answered, c.answered);
    EXPECT_EQ(g.kitty, c.kitty);
    EXPECT_EQ(g.sixel, c.sixel);
    EXPECT_EQ(g.cell_width, c.cell_width);
    EXPECT_EQ(g.cell_height, c.cell_height);
    EXPECT_EQ(g.window_width, c.window_width);
    EXPECT_EQ(g.window_height, c.window_height);
    EXPECT_EQ(reader.other_bytes(true), c.other);
  }
};

TEST_P(TerminalReplies, AreReadWholeAndByteByByte) {
  TerminalReplyReader whole;
  whole.feed(GetParam().bytes);
  expect_read(whole);
  TerminalReplyReader pieces;
  // This splits the replies at every possible place, so state must carry over between calls. The
  // view points at the loop's own b, which is gone after the round.
  for (char b : GetParam().bytes) pieces.feed(std::string_view(&b, 1));
  expect_read(pieces);
}

// Size reports give the height before the width: 6;18;9 is a cell 9 wide and 18 high. Sixel is the
// feature 4 after the first number of the device attributes, matched as a whole number, so neither
// 42 nor a leading 4 counts. The device attributes alone set answered.
INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalReplies,
    ::testing::Values(
        ReplyCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[?62;22c", true, true, false, 9, 18, 0, 0, ""},
        ReplyCase{"KittyRefusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", true, false, false, 0, 0, 0, 0, ""},
        ReplyCase{"XtermVt340", "\x1b[6;20;10t\x1b[4;500;800t\x1b[?63;1;2;4;6;9;15;22c", true, false, true, 10, 20, 800,
                  500, ""},
        ReplyCase{"FeatureFortyTwoIsNotSixel", "\x1b[?64;42c", true, false, false, 0, 0, 0, 0, ""},
        ReplyCase{"ClassFourIsNotSixel", "\x1b[?4;1c", true, false, false, 0, 0, 0, 0, ""},
        ReplyCase{"KeysAmongTheReplies", "a\x1b[A\x1b[4;500;800tb\x1bOP\x1b[?1;2c", true, false, false, 0, 0, 800, 500,
                  "a\x1b[Ab\x1bOP"},
        ReplyCase{"KeysAfterTheAnswer", "\x1b[?1;2cxyz", true, false, false, 0, 0, 0, 0, "xyz"},
        ReplyCase{"UnansweredWithAnEscLeft", "q\x1b", false, false, false, 0, 0, 0, 0, "q\x1b"},
        ReplyCase{"AnotherWindowReportIsAKey", "\x1b[8;25;80t", false, false, false, 0, 0, 0, 0, "\x1b[8;25;80t"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The device attributes must close the query because their reply ends the wait; a question after
// them could be answered too late. Their request is three bytes long, hence size minus 3.
TEST(TerminalQuery, AsksForKittyTheCellsTheAreaAndLastTheDeviceAttributes) {
  const std::string q = terminal_graphics_query();
  EXPECT_EQ(q.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), 0u);
  EXPECT_NE(q.find("\x1b[16t"), std::string::npos);
  EXPECT_NE(q.find("\x1b[14t"), std::string::npos);
  EXPECT_EQ(q.rfind("\x1b[c"), q.size() - 3) << "the answer every terminal gives comes last";
}

// A fake terminal: the query runs in a child on a new pseudo-terminal (raw, as the program
// keeps it); the test reads the query from the other end and answers it, or not.
struct FakeTerminalCase {
  const char* name;
  std::string answer;  // empty: silence
  const char* expected;
};

class FakeTerminal : public ::testing::TestWithParam<FakeTerminalCase> {};

// Shared by the child's query and the parent's checks on the measured time, so both change
// together.
constexpr int kTimeOutMs = 300;

TEST_P(FakeTerminal, TheQueryGetsItsAnswerOrTheTimeOut) {
  // The child's terminal carries the query and its answer, so the result needs a channel of its
  // own. The pipe is made before the fork for both processes to inherit it.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  size.ws_xpixel = 720;  // what the terminal driver knows: 9x16 cells
  size.ws_ypixel = 400;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal on this system";
  if (pid == 0) {
    close(report[0]);
    // In the default line mode the driver would hold the answer back until a newline, which none
    // of the answers has, and would echo it to the master.
    termios raw{};
    tcgetattr(STDIN_FILENO, &raw);
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const auto start = std::chrono::steady_clock::now();
    const TerminalQueryResult r =
        query_terminal_graphics(STDIN_FILENO, STDOUT_FILENO, std::chrono::milliseconds(kTimeOutMs));
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    char line[256];
    // The part before the bar is compared as text with the case's expected string; the time after
    // it varies and is checked against limits.
    const int n = std::snprintf(line, sizeof line, "answered=%d kitty=%d sixel=%d cell=%dx%d keys=%s|%ld",
                                r.graphics.answered, r.graphics.kitty, r.graphics.sixel, r.graphics.cell_width,
                                r.graphics.cell_height, r.other_bytes.c_str(), ms);
    if (write(report[1], line, static_cast<size_t>(n)) != n) _exit(2);
    // Leaves at once, so that the child does not go on running the parent's tests.
    _exit(0);
  }
  // While the parent holds this end open, the read loop on the report below would never see the
  // end of the pipe.
  close(report[1]);
  // Read the query as the terminal would, then answer it.
  std::string query;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (query.find("\x1b[c") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    // The short poll lets the loop look at the deadline again when the child sends nothing.
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[256];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    query.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(query, terminal_graphics_query());
  const std::string& answer = GetParam().answer;
  if (!answer.empty()) {
    ASSERT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  }
  std::string got;
  char buf[256];
  ssize_t n;
  while ((n = read(report[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Closed after the child has ended, since closing the master hangs up the child's terminal.
  close(master);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The last bar is the separator even if the kept keys hold one, because just digits follow it.
  const size_t bar = got.rfind('|');
  ASSERT_NE(bar, std::string::npos) << got;
  EXPECT_EQ(got.substr(0, bar), GetParam().expected);
  const long ms = std::stol(got.substr(bar + 1));
  if (answer.empty()) {
    // The few milliseconds allow for rounding, as the cast to whole milliseconds cuts off the
    // fraction.
    EXPECT_GE(ms, kTimeOutMs - 5) << "waited for the time-out";
    EXPECT_LT(ms, kTimeOutMs + 1500) << "and not much longer";
  } else {
    EXPECT_LT(ms, kTimeOutMs) << "an answer ends the wait";
  }
}

// Where no cell size is reported, it comes from the window size set above: 720 / 80 = 9 wide and
// 400 / 25 = 16 high. The Kitty case reports 10x20, which takes precedence.
INSTANTIATE_TEST_SUITE_P(
    Terminals, FakeTerminal,
    ::testing::Values(
        FakeTerminalCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c",
                         "answered=1 kitty=1 sixel=0 cell=10x20 keys="},
        FakeTerminalCase{"Sixel", "\x1b[?63;1;2;4;6c", "answered=1 kitty=0 sixel=1 cell=9x16 keys="},
        FakeTerminalCase{"NeitherWithKeysTyped", "ab\x1b[?1;2c", "answered=1 kitty=0 sixel=0 cell=9x16 keys=ab"},
        FakeTerminalCase{"Silent", "", "answered=0 kitty=0 sixel=0 cell=9x16 keys="}),
    [](const ::testing::TestParamInfo<FakeTerminalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro
