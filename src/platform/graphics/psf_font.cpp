/*
 * Reads a PSF console font into packed bitmaps and an array that gives the glyph of each code page
 * 437 byte, so that drawing a character needs no search. The file's bytes are decompressed, the
 * header is checked, the bitmaps are copied and the Unicode map is filled from the font's own
 * table or from the PC's order. The byte array is worked out last, from the finished map. Unusable
 * input throws an IoError naming the font; later lookups answer -1 or false instead.
 */
#include "platform/graphics/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"
#include "platform/machine/settings.h"

namespace zenqaro {

namespace {

constexpr size_t kLargestFontFile = 4u << 20;  // far above any console font
constexpr ErrorCode kBadFontFile = ErrorCode::kDeviceIoError;  // the file is unusable
// With these two limits a glyph takes at most 64 * 8 = 512 bytes and all bitmaps together at most
// 65536 * 512 = 32 MB, so the size calculations below cannot overflow.
constexpr uint32_t kLargestGlyphSide = 64;
constexpr uint32_t kMostGlyphs = 65536;

IoError unusable_font(const std::string& name, const std::string& why) {
  return IoError(kBadFontFile, "the font " + name + " is not a usable console font: " + why);
}

// The whole file, decompressed when it is gzip-compressed (zlib reads plain files as they are).
std::vector<uint8_t> read_font_file(const std::string& path) {
  // gzopen can fail for lack of memory without setting errno. Cleared beforehand, a 0 afterwards
  // means that case and not an older error.
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int err = errno != 0 ? errno : ENOMEM;
    throw IoError(error_code_from_errno(err), "cannot open the font " + path + ": " + std::strerror(err));
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int zerr = 0;
      // The text belongs to the gzFile, so it is copied before gzclose releases it.
      const std::string reason = gzerror(file, &zerr);
      gzclose(file);
      throw IoError(zerr == Z_ERRNO ? error_code_from_errno(errno) : kBadFontFile,
                    "cannot read the font " + path + ": " +
                        (zerr == Z_ERRNO ? std::strerror(errno) : "damaged compressed data (" + reason + ")"));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Counts decompressed bytes, so a small file that expands enormously is stopped within one
    // buffer of the limit.
    if (bytes.size() > kLargestFontFile) {
      gzclose(file);
      throw unusable_font(path, "the file is too large for a console font");
    }
  }
  gzclose(file);
  return bytes;
}

// Reads four bytes, lowest first, whatever the host's byte order: 72 B5 4A 86 gives 0x864AB572.
// The caller must make sure that at + 3 lies inside b.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// What the header of a PSF file says.
struct PsfHeader {
  // The width of 8 stands for PSF1, whose header states none. glyph_bytes is the size of one
  // glyph's bitmap.
  uint32_t width = 8, height = 0, glyph_count = 0, glyph_bytes = 0;
  size_t bitmap_start = 0;
  bool has_table = false, utf8_table = false;
};

PsfHeader read_header(std::span<const uint8_t> b, const std::string& name) {
  PsfHeader h;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {  // PSF1
    const uint8_t mode = b[2];
    h.height = b[3];
    h.glyph_count = (mode & 0x01) ? 512 : 256;
    // Rows are 8 pixels wide, one byte each, so the height is also the size in bytes.
    h.glyph_bytes = h.height;
    h.bitmap_start = 4;
    // Either of these two bits means that a Unicode table follows the bitmaps.
    h.has_table = (mode & 0x06) != 0;
  } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572u) {  // PSF2
    h.bitmap_start = le32(b, 8);
    h.has_table = (le32(b, 12) & 1) != 0;
    h.glyph_count = le32(b, 16);
    h.glyph_bytes = le32(b, 20);
    h.height = le32(b, 24);
    h.width = le32(b, 28);
    h.utf8_table = true;
    // Keeps the start inside the file, so that the subtraction in from_bytes cannot wrap round.
    if (h.bitmap_start < 32 || h.bitmap_start > b.size()) throw unusable_font(name, "its header is damaged");
  } else {
    throw unusable_font(name, "it is not a PSF font");
  }
  if (h.width == 0 || h.width > kLargestGlyphSide || h.height == 0 || h.height > kLargestGlyphSide ||
      h.glyph_count == 0 || h.glyph_count > kMostGlyphs)
    throw unusable_font(name, "implausible character size");
  // Each row is padded to whole bytes: a 9x14 glyph has (9 + 7) / 8 = 2 bytes a row, 28 in all.
  if (h.glyph_bytes != h.height * ((h.width + 7) / 8))
    throw unusable_font(name, "character size does not match its bitmap");
  return h;
}

}  // namespace

std::string default_font_folder() { return PlatformSettings::from_environment().fonts; }

std::string PsfFont::file_for_cell_height(const std::string& folder, int cell_height) {
  return folder + "/" + console_font_file_name(cell_height);
}

PsfFont PsfFont::load(const std::string& path) { return from_bytes(read_font_file(path), path); }

PsfFont PsfFont::from_bytes(std::span<const uint8_t> bytes, const std::string& name) {
  const PsfHeader h = read_header(bytes, name);
  const size_t bitmap_size = size_t{h.glyph_count} * h.glyph_bytes;
  if (bytes.size() - h.bitmap_start < bitmap_size) throw unusable_font(name, "the file is cut short");
  PsfFont font;
  font.width_ = static_cast<int>(h.width);
  font.height_ = static_cast<int>(h.height);
  font.glyph_count_ = static_cast<int>(h.glyph_count);
  font.bytes_per_row_ = (h.width + 7) / 8;
  const auto bitmaps = bytes.subspan(h.bitmap_start, bitmap_size);
  // A copy, so the font does not depend on the caller's bytes.
  font.bitmaps_.assign(bitmaps.begin(), bitmaps.end());
  if (h.has_table)
    font.read_unicode_table(bytes.subspan(h.bitmap_start + bitmap_size), h.utf8_table);
  else
    font.take_pc_order();
  // Must follow the filling of unicode_, which it searches.
  font.map_cp437();
  return font;
}

// unicode_ stays empty, so glyph_for answers -1 for every character although every byte has glyph
// 0.
PsfFont PsfFont::blank(int width, int height) {
  PsfFont font;
  font.width_ = width;
  font.height_ = height;
  font.glyph_count_ = 1;
  font.bytes_per_row_ = static_cast<size_t>((width + 7) / 8);
  font.bitmaps_.assign(font.bytes_per_row_ * static_cast<size_t>(height), 0);
  font.cp437_glyphs_.fill(0);
  return font;
}

// Per glyph: its characters, then sequences of combining characters after a start mark, then
// the end mark (PSF2: UTF-8 with the bytes FE and FF as the marks; PSF1: 16-bit codes with
// FFFE and FFFF). Only the single characters are used; the first glyph for one wins.
void PsfFont::read_unicode_table(std::span<const uint8_t> table, bool utf8) {
  const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
  size_t at = 0;
  // A table that ends early is accepted: the remaining glyphs simply get no characters.
  for (int glyph = 0; glyph < glyph_count_ && at < table.size(); ++glyph) {
    bool in_sequence = false;
    while (at < table.size()) {
      char32_t ch;
      if (utf8) {
        // FE and FF never occur in valid UTF-8, so the marks can be tested before decoding.
        if (table[at] == 0xFF) { ++at; break; }
        // From here to the end mark everything belongs to sequences and is skipped.
        if (table[at] == 0xFE) { ++at; in_sequence = true; continue; }
        const auto decoded = decode_utf8(text.substr(at));
        ch = decoded ? decoded->ch : U'\uFFFD';
        // A byte that cannot be decoded counts as one, so the loop moves on.
        at += decoded ? decoded->length : 1;
      } else {
        // A single last byte makes no 16-bit code; moving to the end stops both loops.
        if (at + 1 >= table.size()) { at = table.size(); break; }
        ch = char32_t{table[at]} | char32_t{table[at + 1]} << 8;
        at += 2;
        if (ch == 0xFFFF) break;
        if (ch == 0xFFFE) { in_sequence = true; continue; }
      }
      if (!in_sequence) unicode_.emplace(ch, glyph);
    }
  }
}

// A font without a Unicode table is in the PC's own order: glyph g shows byte g's character.
// (Byte 0 is left out: it shows the blank, which is byte 32's glyph.)
void PsfFont::take_pc_order() {
  // Starting at 0 would enter glyph 0 for the blank, and emplace would then refuse glyph 32.
  // Glyphs from 256 up get no character.
  for (int glyph = 1; glyph < glyph_count_ && glyph < 256; ++glyph)
    unicode_.emplace(cp437_glyph(static_cast<unsigned char>(glyph)), glyph);
}

void PsfFont::map_cp437() {
  // The test is >= 0 because 0 is a valid glyph number.
  const int fallback = [&] {
    for (char32_t ch : {U'\uFFFD', U'?', U' '})
      if (const int g = glyph_for(ch); g >= 0) return g;
    return -1;
  }();
  for (size_t byte = 0; byte < cp437_glyphs_.size(); ++byte) {
    const int g = glyph_for(cp437_glyph(static_cast<unsigned char>(byte)));
    // A fallback of -1 may be stored here; pixel() answers false for it.
    cp437_glyphs_[byte] = g >= 0 ? g : fallback;
  }
}

int PsfFont::glyph_for(char32_t ch) const {
  const auto it = unicode_.find(ch);
  return it == unicode_.end() ? -1 : it->second;
}

bool PsfFont::pixel(int glyph, int x, int y) const {
  if (glyph < 0 || glyph >= glyph_count_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  // In a 9x14 font, row 5 of glyph 3 starts at (3 * 14 + 5) * 2 = 94. Pixel 8 is then bit 7 of
  // byte 95, since the leftmost pixel is the highest bit.
  const size_t row = (static_cast<size_t>(glyph) * static_cast<size_t>(height_) + static_cast<size_t>(y)) * bytes_per_row_;
  return (bitmaps_[row + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

}  // namespace zenqaro
