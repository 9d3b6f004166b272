// The PC's character set: every byte of a text-screen cell is shown as one character (the box
// lines, the degree sign and the accented letters of the upper half, the symbols of the control
// codes), so that a terminal shows what the PC's screen showed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zenqaro {

// The character the PC screen shows for a byte (byte 0 shows as a blank).
char32_t cp437_glyph(unsigned char byte);
// The byte of the upper half (128-255) that shows a character typed on a Unicode keyboard;
// nothing for a character the PC's set does not hold.
std::optional<unsigned char> cp437_byte(char32_t ch);

// The PC's bytes as the characters the PC screen shows them, in UTF-8 for a terminal.
std::string utf8_of_cp437(std::string_view bytes);

// The PC byte of a typed character, under one rule for every front end: a character of the
// PC's set is its byte, any other character is "?".
unsigned char cp437_typed_byte(char32_t ch);

// One Unicode character from the front of UTF-8 bytes, and the number of bytes it took.
struct Utf8Character {
  char32_t ch;
  size_t length;
};
// Nothing when the bytes do not begin with a well-formed UTF-8 character: no bytes, a lone
// continuation byte, an overlong form, a surrogate, a code beyond U+10FFFF, a cut sequence.
std::optional<Utf8Character> decode_utf8(std::string_view bytes);

// One typed character from the front of UTF-8 input: its PC byte (cp437_typed_byte) and the
// number of bytes it took. A byte that does not begin a well-formed UTF-8 character (a lone
// continuation byte, an overlong form, a cut sequence) is taken as a PC byte itself, alone.
struct TypedCharacter {
  unsigned char byte;
  size_t length;
};
TypedCharacter cp437_from_utf8(std::string_view bytes);
// The PC bytes of typed UTF-8 text, one for each character as cp437_from_utf8 takes it.
std::string cp437_of_typed_text(std::string_view text);

}  // namespace zenqaro
