// Channel 1 on the console and on the printer's byte stream: the tab rule, the line width and
// the line ends.
#include "platform/devices/output_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/devices/output_channel.h"

namespace zenqaro {
namespace {

class PlatformByteChannel : public ::testing::Test {
 protected:
  std::string bytes;
  // The sink is built on the string above, which must therefore be declared first. The tests read
  // it straight after a write, without closing the channel.
  ByteChannel channel{std::make_unique<MemorySink>(bytes), 132};
};

TEST_F(PlatformByteChannel, TabRuleBlanksNothingOrANewLine) {
  channel.write("abc");
  channel.tab(10);  // blanks up to column 10
  EXPECT_EQ(channel.column(), 10);
  channel.tab(10);  // at the column: nothing
  channel.write("x");
  // The x was written at column 10, so the channel stands at 11. Column 5 lies behind it, which
  // costs a line end and four blanks, and y then leaves the column at 6.
  channel.tab(5);  // past it: the line ends first, then blanks to column 5 of the new line
  channel.write("y");
  EXPECT_EQ(bytes, "abc      x\r\n    y");
  EXPECT_EQ(channel.column(), 6);
}

TEST_F(PlatformByteChannel, LineEndsAreCarriageReturnLineFeed) {
  channel.write_line("one");
  channel.end_line();
  EXPECT_EQ(bytes, "one\r\n\r\n");
  EXPECT_EQ(channel.column(), 1);
}

TEST_F(PlatformByteChannel, EndsTheLineItselfOnlyBeforeACharacterThatWouldPassTheWidth) {
  channel.write(std::string(132, 'a'));
  EXPECT_EQ(bytes, std::string(132, 'a')) << "a full line waits for its next character";
  channel.end_line();
  EXPECT_EQ(bytes, std::string(132, 'a') + "\r\n") << "a full line followed by its own end: one line end";
  bytes.clear();
  // The line end goes in before the 133rd character, which becomes the first of the new line and
  // leaves the column at 2. Clearing the string did not touch the column; the line end before it
  // had already set that to 1.
  channel.write(std::string(133, 'b'));
  EXPECT_EQ(bytes, std::string(132, 'b') + "\r\nb");
  EXPECT_EQ(channel.column(), 2);
}

TEST_F(PlatformByteChannel, ControlBytesDoNotAdvanceAndCarriageReturnStartsTheLine) {
  channel.write(std::string("\x12\x1bM", 3));  // the printer set-up bytes: only M is printable
  EXPECT_EQ(channel.column(), 2);
  // With the M these make 132 printable characters, a full line. The form feed passes without a
  // line end, and the carriage return sets the column back to 1, so z needs none either.
  channel.write(std::string(131, 'x'));
  channel.write("\x0c");  // a form feed at the width does not end the line
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "x\x0c");
  channel.write("\r");
  EXPECT_EQ(channel.column(), 1);
  channel.write("z");
  EXPECT_EQ(bytes.find("\r\n"), std::string::npos);
}

TEST(PlatformByteChannelWidth, UnlimitedWidthNeverEndsALineItself) {
  std::string bytes;
  // A width of 0 means no limit, while the column is still counted.
  ByteChannel channel(std::make_unique<MemorySink>(bytes), 0);
  channel.write(std::string(1000, '@'));
  EXPECT_EQ(bytes, std::string(1000, '@'));
  EXPECT_EQ(channel.column(), 1001);
}

TEST(PlatformByteChannelWidth, PicturesAndFreeFormNumbersGoThroughTheChannel) {
  std::string bytes;
  ByteChannel channel(std::make_unique<MemorySink>(bytes), 132);
  channel.write_number(13);
  channel.write_picture("##.##", 5.5);
  // Two blanks stand between the numbers: one ends the free-form 13, the other pads 5.50 to the
  // five places of its picture.
  EXPECT_EQ(bytes, " 13  5.50");
}

TEST(PlatformByteChannelWidth, WritesAfterCloseGoNowhere) {
  std::string bytes;
  ByteChannel channel(std::make_unique<MemorySink>(bytes), 132);
  channel.write("a");
  channel.close();
  channel.write("b");
  EXPECT_EQ(bytes, "a");
}

class PlatformConsoleChannel : public ::testing::Test {
 protected:
  TextScreen screen;
  ConsoleChannel channel{screen};
};

TEST_F(PlatformConsoleChannel, TabRuleOnTheScreen) {
  screen.locate(3, 1);
  channel.write("abc");
  channel.tab(10);
  channel.write("x");
  channel.tab(5);
  channel.write("y");
  EXPECT_EQ(screen.row_text(3).substr(0, 10), "abc      x");
  EXPECT_EQ(screen.row_text(4).substr(0, 5), "    y");
  EXPECT_EQ(channel.width(), 80);
}

TEST_F(PlatformConsoleChannel, TabAfterAFullLineStartsOneNewLine) {
  screen.locate(3, 1);
  channel.write(std::string(80, '-'));
  EXPECT_EQ(channel.column(), 81);
  channel.tab(4);
  channel.write("z");
  // Row 4, not 5: column 81 is past the target, so the tab ends the line, and the full row must
  // not add a second line end of its own.
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.row_text(4).substr(0, 4), "   z");
}

TEST_F(PlatformConsoleChannel, TabToColumnZeroOrLessIsColumnOne) {
  screen.locate(3, 1);
  // Taken as column 1, where the cursor already stands, so no new line starts.
  channel.tab(0);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(channel.column(), 1);
}

}  // namespace
}  // namespace zenqaro
