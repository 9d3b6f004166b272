// The printer's character shapes, taken from a PC console font (PSF version 1 or 2, plain or
// gzip-compressed) read at run time. Text bytes are the PC's code page 437: each byte is looked
// up through the font's Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zenqaro::prnview {

// A font that cannot be read or is not a console font; the message names the file and why.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/Lat15-VGA16.psf.gz";

class BitmapFont {
 public:
  // Reads a console font file; throws FontError when it is missing or malformed.
  static BitmapFont load(const std::string& path);
  // Parses the bytes of an uncompressed PSF font; `name` is used in error messages.
  static BitmapFont from_psf(std::span<const std::uint8_t> bytes, const std::string& name);
  // A font whose every character is blank: for rendering where only the dots matter.
  static BitmapFont blank(int width = 8, int height = 16);

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the shape of code page 437 byte `byte` has a dot at (col, row).
  bool dot(unsigned char byte, int col, int row) const;

 private:
  BitmapFont(int width, int height, std::vector<std::uint8_t> glyphs, std::size_t glyph_count);
  void map_code_page(const std::vector<std::vector<char32_t>>& glyph_codes);

  int width_;
  int height_;
  int bytes_per_row_;
  std::size_t glyph_count_;
  std::vector<std::uint8_t> glyphs_;
  std::array<std::size_t, 256> glyph_of_byte_{};
};

}  // namespace zenqaro::prnview
