/*
 * Turns a console font file into glyph bitmaps and a table from each code page 437 byte to a
 * glyph, so that a dot can be looked up without any Unicode work. Loading reads the whole file
 * into memory, checks the header and sizes, copies the bitmaps and collects the characters that
 * each glyph stands for. Those lists are then inverted once into the byte table. After that the
 * font is no longer changed, and dot lookups read just the table and the bitmaps. A blank font
 * skips the parsing and points every byte at one empty glyph.
 */
#include "prnview/bitmap_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "platform/machine/cp437.h"

namespace zenqaro::prnview {

namespace {

// The limit, 4194304 bytes, applies to the data after decompression, so a small compressed file
// cannot grow without bound in memory.
constexpr std::size_t kMaxFontFileSize = 4u << 20;

// The caller must make sure that four bytes are there from `at` on; nothing is checked here.
std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Decodes one UTF-8 character at `at`, advancing it; malformed bytes give U+FFFD.
char32_t next_utf8(std::span<const std::uint8_t> bytes, std::size_t& at, std::size_t end) {
  // The caller guarantees at < end. For E2 96 88 the lead leaves 2, the next byte makes it 0x96
  // and the last 0x2588.
  const std::uint8_t lead = bytes[at++];
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return U'\uFFFD';
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed. In a PSF 2 table this keeps an FF or FE that cuts a
    // character short, so the caller still sees it as a separator.
    if (at >= end || (bytes[at] & 0xC0) != 0x80) return U'\uFFFD';
    code = code << 6 | (bytes[at++] & 0x3F);
  }
  return code;
}

// Reads a whole file through zlib, which passes uncompressed files through unchanged.
std::vector<std::uint8_t> read_font_file(const std::string& path) {
  // gzopen may fail for lack of memory without setting errno, so it is cleared first; a value left
  // by an earlier call would give a false reason.
  errno = 0;
  // The pointer's deleter closes the file on every way out, including the exceptions thrown below.
  std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
  if (!file) {
    throw FontError("cannot open the font " + path + ": " +
                    (errno != 0 ? std::strerror(errno) : "out of memory"));
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  for (;;) {
    const int got = gzread(file.get(), chunk, sizeof chunk);
    if (got < 0) throw FontError("cannot read the font " + path + ": not a readable file");
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFontFileSize) throw FontError("the font " + path + " is too large");
  }
  return bytes;
}

}  // namespace

BitmapFont::BitmapFont(int width, int height, std::vector<std::uint8_t> glyphs,
                       std::size_t glyph_count)
    : width_(width),
      height_(height),
      bytes_per_row_((width + 7) / 8),
      glyph_count_(glyph_count),
      glyphs_(std::move(glyphs)) {}

// One glyph of zero bytes is enough, 16 of them for the default 8 by 16, because all 256 bytes
// share it.
BitmapFont BitmapFont::blank(int width, int height) {
  BitmapFont font(width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>((width + 7) / 8 * height)), 1);
  font.glyph_of_byte_.fill(0);
  return font;
}

BitmapFont BitmapFont::load(const std::string& path) {
  return from_psf(read_font_file(path), path);
}

BitmapFont BitmapFont::from_psf(std::span<const std::uint8_t> bytes, const std::string& name) {
  const auto bad = [&name](const std::string& why) {
    return FontError("the font " + name + " is not a usable console font: " + why);
  };
  std::size_t glyph_count = 0;
  std::size_t glyph_bytes = 0;
  std::size_t header = 0;
  int width = 8;
  int height = 0;
  bool psf2 = false;
  bool has_table = false;
  // The size tests come before any header field is read: 4 bytes for version 1, 32 for version 2.
  // In version 1 the width stays 8, so a glyph has one byte for each row.
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    const std::uint8_t mode = bytes[2];
    height = bytes[3];
    glyph_count = (mode & 1) ? 512 : 256;
    glyph_bytes = static_cast<std::size_t>(height);
    header = 4;
    has_table = (mode & 6) != 0;
  } else if (bytes.size() >= 32 && read_le32(bytes, 0) == 0x864AB572u) {
    psf2 = true;
    header = read_le32(bytes, 8);
    has_table = (read_le32(bytes, 12) & 1) != 0;
    glyph_count = read_le32(bytes, 16);
    glyph_bytes = read_le32(bytes, 20);
    height = static_cast<int>(read_le32(bytes, 24));
    width = static_cast<int>(read_le32(bytes, 28));
    // The header length comes from the file, and the bitmaps start where it says, so it must lie
    // within the data.
    if (header < 32 || header > bytes.size()) throw bad("its header is damaged");
  } else {
    throw bad("no PSF signature");
  }
  // A version 2 size too large for an int turns negative in the casts above and is refused here.
  // These limits also keep the products below small: at most 65536 glyphs of 256 bytes.
  if (height <= 0 || height > 64 || width <= 0 || width > 32 || glyph_count == 0 ||
      glyph_count > 65536) {
    throw bad("implausible character size");
  }
  const std::size_t bytes_per_row = static_cast<std::size_t>((width + 7) / 8);
  // Rows are padded to whole bytes: a font 12 dots wide and 24 high needs 2 * 24 = 48 bytes a
  // glyph.
  if (glyph_bytes != bytes_per_row * static_cast<std::size_t>(height)) {
    throw bad("character size does not match its bitmap");
  }
  const std::size_t table_start = header + glyph_count * glyph_bytes;
  if (table_start > bytes.size()) throw bad("the file is cut short");

  BitmapFont font(width, height,
                  std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(header),
                                            bytes.begin() + static_cast<long>(table_start)),
                  glyph_count);

  std::vector<std::vector<char32_t>> glyph_codes(glyph_count);
  if (has_table) {
    std::size_t at = table_start;
    // A table that ends early is accepted; the glyphs left over simply have no characters.
    for (std::size_t glyph = 0; glyph < glyph_count && at < bytes.size(); ++glyph) {
      // Once set, it holds until the glyph's terminator, so everything after the first sequence
      // mark is read but not recorded.
      bool in_sequence = false;  // code sequences (combining forms) are not single characters
      if (psf2) {
        while (at < bytes.size() && bytes[at] != 0xFF) {
          if (bytes[at] == 0xFE) {
            in_sequence = true;
            ++at;
            continue;
          }
          const char32_t code = next_utf8(bytes, at, bytes.size());
          if (!in_sequence) glyph_codes[glyph].push_back(code);
        }
        // Steps over the FF. At the end of the data this goes one past it, which the loop
        // conditions allow for.
        ++at;
      } else {
        while (at + 1 < bytes.size()) {
          const char32_t code = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
          at += 2;
          if (code == 0xFFFF) break;
          if (code == 0xFFFE) {
            in_sequence = true;
            continue;
          }
          if (!in_sequence) glyph_codes[glyph].push_back(code);
        }
      }
    }
  } else {
    // Without a table the font is in the PC's own order.
    for (std::size_t glyph = 0; glyph < glyph_count && glyph < 256; ++glyph) {
      glyph_codes[glyph].push_back(cp437_glyph(static_cast<unsigned char>(glyph)));
    }
  }
  font.map_code_page(glyph_codes);
  return font;
}

void BitmapFont::map_code_page(const std::vector<std::vector<char32_t>>& glyph_codes) {
  std::map<char32_t, std::size_t> glyph_of_code;
  for (std::size_t glyph = 0; glyph < glyph_codes.size(); ++glyph) {
    // emplace keeps the first entry, so when several glyphs claim a character the lowest glyph
    // number wins.
    for (char32_t code : glyph_codes[glyph]) glyph_of_code.emplace(code, glyph);
  }
  const auto find = [&glyph_of_code](char32_t code) -> const std::size_t* {
    const auto it = glyph_of_code.find(code);
    return it == glyph_of_code.end() ? nullptr : &it->second;
  };
  // A byte whose character the font lacks gets the replacement character's glyph, else the
  // question mark's, else glyph 0. The pointers into the map stay valid because it is not changed
  // any more.
  const std::size_t* fallback = find(U'\uFFFD');
  if (!fallback) fallback = find(U'?');
  for (int byte = 0; byte < 256; ++byte) {
    const std::size_t* glyph = find(cp437_glyph(static_cast<unsigned char>(byte)));
    glyph_of_byte_[static_cast<std::size_t>(byte)] = glyph ? *glyph : fallback ? *fallback : 0;
  }
}

bool BitmapFont::dot(unsigned char byte, int col, int row) const {
  if (col < 0 || row < 0 || col >= width_ || row >= height_) return false;
  const std::size_t glyph = glyph_of_byte_[byte];
  if (glyph >= glyph_count_) return false;
  // In an 8 by 16 font, glyph 65, column 2, row 3 is byte 65 * 16 + 3 = 1043, tested with mask
  // 0x20: the leftmost dot is the highest bit.
  const std::size_t at = glyph * static_cast<std::size_t>(bytes_per_row_ * height_) +
                         static_cast<std::size_t>(row * bytes_per_row_ + col / 8);
  if (at >= glyphs_.size()) return false;
  return (glyphs_[at] & (0x80 >> (col % 8))) != 0;
}

}  // namespace zenqaro::prnview
