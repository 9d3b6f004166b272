// The PC's character set: every byte of a text-screen cell is shown as one character (the box
// lines, the degree sign and the accented letters of the upper half, the symbols of the control
// codes), so that a terminal shows what the PC's screen showed.
#pragma once

#include <optional>

namespace zenqaro {

// The character the PC screen shows for a byte (byte 0 shows as a blank).
char32_t cp437_glyph(unsigned char byte);
// The byte of the upper half (128-255) that shows a character typed on a Unicode keyboard;
// nothing for a character the PC's set does not hold.
std::optional<unsigned char> cp437_byte(char32_t ch);

}  // namespace zenqaro
