/*
 * Translates between the PC's one-byte characters and Unicode. Bytes become characters through two
 * constant tables and plain ASCII; the way back searches the upper table alone. decode_utf8 is
 * strict and reports malformed input as nothing, while the functions for typed text build on it
 * and put a substitute in place of what they cannot translate. No state is kept between calls.
 */
#include "platform/machine/cp437.h"

#include <array>

namespace zenqaro {

namespace {

// The symbols shown for bytes 0 to 31. cp437_byte does not search them, so a typed U+2665 becomes
// '?' and not byte 3.
constexpr std::array<char32_t, 32> kLowSymbols = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Entry i belongs to byte 128 + i, so the order must not change: entry 97 is byte 225, U+00DF. No
// character occurs twice, which makes the search in cp437_byte unambiguous.
constexpr std::array<char32_t, 128> kHighHalf = {
    // 128
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 144
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 160
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176: shades and single/double box lines
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 192
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 208
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224: Greek letters and mathematics
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 240
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

}  // namespace

char32_t cp437_glyph(unsigned char byte) {
  if (byte < 32) return kLowSymbols[byte];
  // Shown as the house symbol, unlike the other bytes from 32 to 126, which are their own ASCII
  // characters.
  if (byte == 127) return U'\u2302';
  if (byte >= 128) return kHighHalf[byte - 128u];
  return static_cast<char32_t>(byte);
}

// Finds only the upper half. ASCII gives nothing, so a caller must deal with it first, as
// cp437_typed_byte does.
std::optional<unsigned char> cp437_byte(char32_t ch) {
  for (unsigned i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == ch) return static_cast<unsigned char>(128 + i);
  return std::nullopt;
}

unsigned char cp437_typed_byte(char32_t ch) {
  // Control characters such as CR pass unchanged here as well.
  if (ch < 128) return static_cast<unsigned char>(ch);
  if (auto byte = cp437_byte(ch)) return *byte;
  return '?';
}

// Decodes the first character and says how many bytes it took. Empty, cut short or malformed input
// gives nothing.
std::optional<Utf8Character> decode_utf8(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return Utf8Character{lead, 1};
  size_t length = 0;
  char32_t ch = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are refused because they could only begin overlong forms of ASCII; 80 to BF never
  // begin a character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return std::nullopt;
  }
  // Must come before the loop, which reads `length` bytes.
  if (bytes.size() < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = at(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return std::nullopt;
    // Each further byte adds six bits. E2 99 A5 starts with 2, becomes 0x99 and then 0x2665.
    ch = (ch << 6) | (b & 0x3F);
  }
  return Utf8Character{ch, length};
}

TypedCharacter cp437_from_utf8(std::string_view bytes) {
  // The length 0 moves a caller nowhere, so a loop over text must stop when it is empty.
  if (bytes.empty()) return {'?', 0};
  if (const auto decoded = decode_utf8(bytes)) return {cp437_typed_byte(decoded->ch), decoded->length};
  // A byte that is not UTF-8 is taken as code page 437 already: a lone 0x81 stays 0x81.
  return {static_cast<unsigned char>(bytes[0]), 1};
}

std::string cp437_of_typed_text(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    // The length is at least 1 for text that is not empty, so the loop ends. C3 A9 21 becomes 82
    // 21.
    const TypedCharacter typed = cp437_from_utf8(text);
    bytes += static_cast<char>(typed.byte);
    text.remove_prefix(typed.length);
  }
  return bytes;
}

std::string utf8_of_cp437(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    // Control bytes come out as their symbols: byte 13 gives U+266A, not a line end.
    const char32_t ch = cp437_glyph(static_cast<unsigned char>(byte));
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      // Two bytes hold 5 + 6 bits: byte 130 is U+00E9 and gives C3 A9.
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      // Three bytes are enough, since every character in the tables lies below U+10000.
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

}  // namespace zenqaro
