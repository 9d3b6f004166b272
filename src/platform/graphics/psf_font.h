// The bitmap console fonts that draw the PC's characters: PSF1 and PSF2 files, gzip-compressed
// or plain, with their Unicode tables, so that the PC's code page 437 bytes are drawn with the
// glyphs that show the same characters. The text cells over the graphics screens and the
// printer viewer's characters both come from here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zenqaro {

class PsfFont {
 public:
  // Reads the font file; a file that is missing, unreadable or not a usable PSF font throws
  // IoError with a message naming the file.
  static PsfFont load(const std::string& path);
  // Reads the bytes of an uncompressed PSF font; `name` names it in the messages of IoError.
  static PsfFont from_bytes(std::span<const uint8_t> bytes, const std::string& name);
  // A font of one blank glyph that every byte shows: for drawings where only the dots matter.
  static PsfFont blank(int width = 8, int height = 16);
  // The font file for text cells of the given height (8 or 14 lines) in a folder.
  static std::string file_for_cell_height(const std::string& folder, int cell_height);

  int width() const { return width_; }
  int height() const { return height_; }
  int glyph_count() const { return glyph_count_; }
  // Whether pixel (x, y) of glyph g is set (false outside the glyph).
  bool pixel(int glyph, int x, int y) const;
  // The glyph that shows a Unicode character; -1 when the font has none.
  int glyph_for(char32_t ch) const;
  // The glyph that shows a code page 437 byte: through the Unicode table, falling back to the
  // replacement character, then '?', then the blank glyph; -1 (nothing drawn) for a font
  // without any of them. Byte 0 shows the blank glyph.
  int glyph_for_cp437(unsigned char byte) const { return cp437_glyphs_[byte]; }
  // Whether the glyph of a code page 437 byte has pixel (x, y) set.
  bool dot(unsigned char byte, int x, int y) const { return pixel(glyph_for_cp437(byte), x, y); }

 private:
  PsfFont() = default;
  void read_unicode_table(std::span<const uint8_t> table, bool utf8);
  void take_pc_order();
  void map_cp437();
  int width_ = 0, height_ = 0, glyph_count_ = 0;
  size_t bytes_per_row_ = 0;
  std::vector<uint8_t> bitmaps_;
  std::unordered_map<char32_t, int> unicode_;
  std::array<int, 256> cp437_glyphs_{};
};

// The folder of the console fonts, as the settings take it: $ZENQARO_FONTS when it holds both
// fonts, else /usr/share/consolefonts.
std::string default_font_folder();

}  // namespace zenqaro
