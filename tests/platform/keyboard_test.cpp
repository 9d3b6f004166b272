// Typed replies and single keys, driven by scripted keys through the headless front end.
#include "platform/machine/keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"
#include "support/case_names.h"

namespace zenqaro {
namespace {

class PlatformKeyboard : public ::testing::Test {
 protected:
  // Swapping the buffer restarts reading at its first byte but leaves the stream's state flags
  // alone. A std::string parameter lets a script carry NUL bytes, if the caller gives the length.
  void type(const std::string& keys) { input.str(keys); }
  std::istringstream input;
  std::ostringstream screens;
  TextScreen screen;
  StreamFrontEnd front_end{input, &screens};
  // Members are built in declaration order, so the streams and the screen must stay above the
  // front end, and the front end above the keyboard that is handed it.
  Keyboard keys{screen, front_end};
};

TEST_F(PlatformKeyboard, LineIsReadAfterThePromptWithEchoAndBackspace) {
  // The backspace takes the x back and the 3 lands in its cell, so neither the reply nor the echo
  // keeps a trace of it.
  type("12x\b3\r\n");
  screen.locate(4, 10);
  EXPECT_EQ(keys.read_line(), "123");
  // Column 10 is index 9 of the row text, so the prompt starts right at the cursor's place.
  EXPECT_EQ(screen.row_text(4).substr(9, 6), "? 123 ");
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(PlatformKeyboard, ExtendedKeysAndControlBytesHaveNoPlaceInALine) {
  // The literal is split because \x01 would otherwise take the c as another hex digit. The length
  // of 7 carries the string past its NUL, which starts the two-byte extended key.
  type(std::string("a\0;b\x01" "c\n", 7));
  EXPECT_EQ(keys.read_line(), "abc");
}

TEST_F(PlatformKeyboard, FieldWithACommaIsAskedAgain) {
  // The bare comma refuses the first reply. In the second the quotes protect the comma, and the
  // blanks outside them are dropped.
  type("a,b\n  \"x, y\"  \n");
  EXPECT_EQ(keys.read_field(), "x, y");
  EXPECT_EQ(screen.row_text(1).substr(0, 6), "? a,b ");
  EXPECT_EQ(screen.row_text(2).substr(0, 16), "Redo from start ");
  EXPECT_EQ(screen.row_text(3).substr(0, 2), "? ");
}

TEST_F(PlatformKeyboard, NumberRefusesTextAndReadsAnEmptyReplyAsZero) {
  type("five\n\"5\"\n1,2\n\n");
  EXPECT_EQ(keys.read_number(), 0.0);
  int redo = 0;
  // A search limited to position 0 tests whether the row starts with the message, and adds 1 if
  // so. Three refusals take six rows and the accepted reply a seventh, so no message has scrolled
  // away.
  for (int r = 1; r <= TextScreen::kRows; ++r) redo += screen.row_text(r).rfind("Redo from start", 0) == 0;
  EXPECT_EQ(redo, 3);
}

TEST_F(PlatformKeyboard, NumberWithBlanksAroundIsRead) {
  type("  -5.25  \n");
  EXPECT_DOUBLE_EQ(keys.read_number(), -5.25);
}

TEST_F(PlatformKeyboard, SingleKeysWithoutEcho) {
  // Four bytes make three keys: the digit gives its value, the letter gives 0, and the extended
  // key comes back as both its bytes.
  type(std::string("7x\0;", 4));
  EXPECT_EQ(keys.read_key_value(), 7);
  EXPECT_EQ(keys.read_key_value(), 0);
  EXPECT_EQ(keys.read_key(), std::string("\0;", 2));
  EXPECT_EQ(screen.text(), std::string(25, '\n'));
}

TEST_F(PlatformKeyboard, CtrlCAndTheEndOfInputAreCtrlBreak) {
  type("\x03");
  EXPECT_THROW(keys.read_key(), ProgramBreak);
  type("abc");
  // A new buffer does not reset the end or fail flags, so they are cleared here. The break must
  // come from running out of keys after "abc", which has no line end.
  input.clear();
  EXPECT_THROW(keys.read_line(), ProgramBreak);
}

TEST_F(PlatformKeyboard, WaitForKeyRingsTheBell) {
  type("q");
  keys.wait_for_key();
  EXPECT_EQ(screen.bell_count(), 1);
}

TEST_F(PlatformKeyboard, HeadlessScreenIsWrittenAtEachWaitOnlyWhenChanged) {
  type("abc");
  screen.write("Hello");
  keys.read_key();
  keys.read_key();  // nothing changed: nothing written
  screen.locate(25, 1);
  screen.write("end   ");
  front_end.show(screen);
  front_end.show(screen);  // unchanged again
  // A frame is a ruled line and 25 rows without their trailing blanks: "Hello" and 24 empty rows,
  // then "Hello", 23 empty rows and "end". Four chances to write give two frames.
  const std::string frame = "+" + std::string(80, '-') + "+\n";
  const std::string first = frame + "Hello\n" + std::string(24, '\n');
  const std::string second = frame + "Hello\n" + std::string(23, '\n') + "end\n";
  EXPECT_EQ(screens.str(), first + second);
}

struct FieldCase {
  std::string reply;
  // No value means the reply is refused, which differs from an empty string, a valid empty field.
  std::optional<std::string> field;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const FieldCase& c) {
  using namespace zenqaro::testing;
  return "Reply_" + readable(c.reply);
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << label(c); }

class PlatformReplyField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PlatformReplyField, OneFieldOrNothing) {
  EXPECT_EQ(single_field(GetParam().reply), GetParam().field) << '[' << GetParam().reply << ']';
}

// Quotes count only when one is the first character after the blanks: they keep commas and inner
// blanks, and may stay open to the end. Anything but blanks after the closing quote refuses the
// reply, while a quote further in is plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformReplyField,
    ::testing::Values(FieldCase{"", ""}, FieldCase{"   ", ""}, FieldCase{"  02 SEP 1990  ", "02 SEP 1990"},
                      FieldCase{"a,b", std::nullopt}, FieldCase{",", std::nullopt},
                      FieldCase{"\"a,b\"", "a,b"}, FieldCase{"  \"  padded \" ", "  padded "},
                      FieldCase{"\"open, to the end", "open, to the end"},
                      FieldCase{"\"ab\"cd", std::nullopt}, FieldCase{"\"ab\",cd", std::nullopt},
                      FieldCase{"it's \"quoted\" inside", "it's \"quoted\" inside"}),
    [](const auto& info) { return label(info.param); });

struct NumberCase {
  std::string reply;
  std::optional<double> value;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const NumberCase& c) {
  using namespace zenqaro::testing;
  return "Reply_" + readable(c.reply);
}
void PrintTo(const NumberCase& c, std::ostream* os) { *os << label(c); }

class PlatformNumericReply : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PlatformNumericReply, OneNumberOrNothing) {
  EXPECT_EQ(numeric_reply(GetParam().reply), GetParam().value) << '[' << GetParam().reply << ']';
}

// The whole reply must be one number, so 5x is refused although it starts with one. Blanks inside
// are skipped, making "1 2" twelve, and an exponent without digits counts as none.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformNumericReply,
    ::testing::Values(NumberCase{"", 0.0}, NumberCase{"   ", 0.0}, NumberCase{"5", 5.0},
                      NumberCase{" -12 ", -12.0}, NumberCase{"1 2", 12.0}, NumberCase{"2.5E1", 25.0},
                      NumberCase{"5x", std::nullopt}, NumberCase{"x5", std::nullopt},
                      NumberCase{"1,2", std::nullopt}, NumberCase{"\"5\"", std::nullopt},
                      NumberCase{".", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{"7E+", 7.0}),
    [](const auto& info) { return label(info.param); });

}  // namespace
}  // namespace zenqaro

namespace zenqaro {
namespace {

// F12 stands for SHIFT-PrtSc: with a print-screen service it never reaches the program.
TEST(PlatformPrintScreenKey, F12RaisesThePrintScreenAndTheNextKeyComes) {
  std::istringstream in(std::string("\0\x86", 2) + std::string("\0;", 2) + "7");
  TextScreen screen;
  StreamFrontEnd front(in, nullptr);
  Keyboard keys(screen, front);
  int pressed = 0;
  keys.set_print_screen_handler([&] { ++pressed; });
  // One call uses up two keys: F12 goes to the handler, and the extended key behind it is
  // returned.
  EXPECT_EQ(keys.read_key(), std::string("\0;", 2));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(keys.read_key_value(), 7);
}

TEST(PlatformPrintScreenKey, WithoutAServiceF12IsAnExtendedKey) {
  std::istringstream in(std::string("\0\x86", 2));
  TextScreen screen;
  StreamFrontEnd front(in, nullptr);
  Keyboard keys(screen, front);
  // No handler is set here, so both bytes of F12 reach the caller.
  EXPECT_EQ(keys.read_key(), std::string("\0\x86", 2));
}

TEST(PlatformPrintScreenKey, InATypedLineF12PrintsAndIsNotTyped) {
  // "AB" must stay out of the first literal, where \x86 would take both letters as hex digits.
  std::istringstream in(std::string("\0\x86", 2) + "AB\n");
  TextScreen screen;
  StreamFrontEnd front(in, nullptr);
  Keyboard keys(screen, front);
  int pressed = 0;
  keys.set_print_screen_handler([&] { ++pressed; });
  EXPECT_EQ(keys.read_line(), "AB");
  EXPECT_EQ(pressed, 1);
}

TEST(PlatformPrintScreenKey, F12AfterTheLinesFirstKeyAndF12PolledArePrintedAndNoKeys) {
  std::istringstream in("A" + std::string("\0\x86", 2) + "B\n" + std::string("\0\x86", 2) + "C");
  TextScreen screen;
  StreamFrontEnd front(in, nullptr);
  Keyboard keys(screen, front);
  int pressed = 0;
  keys.set_print_screen_handler([&] { ++pressed; });
  EXPECT_EQ(keys.read_line(), "AB");
  EXPECT_EQ(pressed, 1);
  // A poll that meets F12 runs the handler and reports no key, though C is already waiting; the
  // next poll gets it.
  EXPECT_EQ(keys.poll_key(), std::nullopt);
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(keys.poll_key(), "C");
}

}  // namespace
}  // namespace zenqaro
