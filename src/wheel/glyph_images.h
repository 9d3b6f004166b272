// The 46 glyph images of the chartwheel (planets and points, signs, digits, aspects and three
// marks), each a 9x9-pixel image, held as built-in data in the two encodings the wheel reads:
// the colour set for the sixteen-colour screen, in which every image carries its own colour, and
// the one-colour set for the monochrome and two-colour screens.
#pragma once

#include <array>
#include <cstdint>

namespace zenqaro {

constexpr int kGlyphCount = 46;
constexpr int kGlyphWords = 39;
using GlyphRecord = std::array<int16_t, kGlyphWords>;

// Image indexes by use.
constexpr int point_glyph(int point) { return point - 1; }   // points 1..15
constexpr int sign_glyph(int sign) { return 14 + sign; }      // signs 1..12
constexpr int digit_glyph(int digit) { return 27 + digit; }   // digits 0..9
constexpr int aspect_glyph(int aspect) { return 36 + aspect; }  // aspect_names slots 2..6
constexpr int kBlankGlyph = 37;
constexpr int kRetrogradeGlyph = 43;
constexpr int kDegreeGlyph = 44;
constexpr int kMinuteGlyph = 45;

// A row of 9 pixels as one word: the low byte holds pixels 0..7 with pixel 0 in bit 7, bit 7 of
// the high byte holds pixel 8. With the row as a 9-bit number (pixel 0 the highest bit) that is
// INT(R / 2) + 32768 * (R mod 2), as a signed 16-bit value.
constexpr int16_t row_word(int row_bits) {
  return static_cast<int16_t>(static_cast<uint16_t>((row_bits >> 1) | ((row_bits & 1) << 15)));
}

// The built-in data: the colour set's 46 records, then the one-colour set's 46, in image order.
// Record i of the colour set is line i; of the one-colour set, line 46 + i.
const std::array<GlyphRecord, 2 * kGlyphCount>& glyph_data();
// The first line of a set.
constexpr int kColourSetStart = 0;
constexpr int kOneColourSetStart = kGlyphCount;

// The colour an image carries in the colour set (black for the blank).
int glyph_colour(int index);

}  // namespace zenqaro
