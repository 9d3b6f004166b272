// Typed characters become the PC's bytes under one rule: a UTF-8 character of the PC's set is
// its byte, any other character "?", and a byte that is not UTF-8 is a PC byte itself.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/display/stream_front_end.h"
#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"

namespace zenqaro {
namespace {

// The key bytes a headless run delivers for `input`, up to its end.
std::vector<int> keys_of(const std::string& input) {
  std::istringstream in(input);
  StreamFrontEnd front_end(in, nullptr);
  TextScreen screen;
  std::vector<int> keys;
  try {
    for (;;) keys.push_back(front_end.wait_byte(screen));
  } catch (const ProgramBreak&) {
  }
  return keys;
}

TEST(PlatformTypedCharacters, HeadlessInputBecomesPcBytes) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"plain letters", "Ab1", {'A', 'b', '1'}},
      {"a letter of the PC's set", "J\xC3\xB6rg", {'J', 0x94, 'r', 'g'}},
      {"the degree sign and a box line", "\xC2\xB0\xE2\x94\x80", {248, 196}},
      {"a character the PC's set lacks", "\xE2\x82\xAC!", {'?', '!'}},
      {"a character beyond the first plane", "\xF0\x9F\x98\x80x", {'?', 'x'}},
      {"a PC byte that is not UTF-8", "\x94x", {0x94, 'x'}},
      {"a lone continuation byte", "\x80\xBF", {0x80, 0xBF}},
      {"a cut character", "\xC3", {0xC3}},
      {"a cut character before a letter", "\xE2\x82Z", {0xE2, 0x82, 'Z'}},
      {"an overlong form", "\xC0\xAF", {0xC0, 0xAF}},
      {"a surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
      {"an extended key keeps its second byte", std::string("\0\x85", 2) + "\xC3\xA9",
       {0, 0x85, 0x82}},
      {"an extended key of a NUL", std::string("\0\0a", 3), {0, 0, 'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.input), c.keys) << c.what;
}

TEST(PlatformTypedCharacters, TheTerminalsRuleForAWideCharacter) {
  EXPECT_EQ(cp437_typed_byte(U'a'), 'a');
  EXPECT_EQ(cp437_typed_byte(U'\u00F6'), 0x94);
  EXPECT_EQ(cp437_typed_byte(U'\u20AC'), '?');
  EXPECT_EQ(cp437_typed_byte(U'\u263A'), '?') << "the control codes' symbols are not typed";
}

TEST(PlatformTypedCharacters, TypedTextTakesEachCharacterUnderTheSameRule) {
  EXPECT_EQ(cp437_of_typed_text("J\xC3\xB6rg"), "J\x94rg");
  EXPECT_EQ(cp437_of_typed_text("\xE2\x82\xAC\xF0\x9F\x98\x80x"), "??x") << "outside the PC's set";
  EXPECT_EQ(cp437_of_typed_text("\x94\xE2\x82"), "\x94\xE2\x82") << "bytes that are not UTF-8";
  EXPECT_EQ(cp437_of_typed_text(""), "");
}

// The headless dump shows each cell as the terminal does: in UTF-8, never as the PC's bytes.
TEST(PlatformTypedCharacters, HeadlessDumpWritesThePcCharactersInUtf8) {
  std::istringstream in;
  std::ostringstream dump;
  StreamFrontEnd front_end(in, &dump);
  TextScreen screen;
  screen.write("caf\x82 \xC4\xC4\xB3 25\xF8 \x01\x7F  ");
  front_end.show(screen);
  const std::string rule = "+" + std::string(80, '-') + "+\n";
  EXPECT_EQ(dump.str(), rule + "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80\xE2\x94\x82 25\xC2\xB0 "
                               "\xE2\x98\xBA\xE2\x8C\x82\n" + std::string(24, '\n'))
      << "e acute, box lines, the degree sign and the control codes' symbols; no trailing blanks";
}

}  // namespace
}  // namespace zenqaro
