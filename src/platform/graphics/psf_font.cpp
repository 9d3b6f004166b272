#include "platform/graphics/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr size_t kLargestFontFile = 4u << 20;  // far above any console font
constexpr ErrorCode kBadFontFile = ErrorCode::kDeviceIoError;  // the file is unusable

IoError font_error(ErrorCode code, const std::string& path, const std::string& reason) {
  return IoError(code, "cannot use the console font " + path + ": " + reason);
}

// The whole file, decompressed when it is gzip-compressed (zlib reads plain files as they are).
std::vector<uint8_t> read_font_file(const std::string& path) {
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int err = errno != 0 ? errno : ENOMEM;
    throw font_error(error_code_from_errno(err), path, std::strerror(err));
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int zerr = 0;
      const std::string reason = gzerror(file, &zerr);
      gzclose(file);
      throw font_error(zerr == Z_ERRNO ? error_code_from_errno(errno) : kBadFontFile, path,
                       zerr == Z_ERRNO ? std::strerror(errno) : "damaged compressed data (" + reason + ")");
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > kLargestFontFile) {
      gzclose(file);
      throw font_error(kBadFontFile, path, "too large for a console font");
    }
  }
  gzclose(file);
  return bytes;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// One UTF-8 character from a PSF2 Unicode table; advances `at`. Returns U+FFFD for a bad one.
char32_t next_utf8(const std::vector<uint8_t>& b, size_t& at, size_t end) {
  const uint8_t lead = b[at++];
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) { extra = 1; ch = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; ch = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; ch = lead & 0x07; }
  else return 0xFFFD;
  for (int i = 0; i < extra; ++i) {
    if (at >= end || (b[at] & 0xC0) != 0x80) return 0xFFFD;
    ch = (ch << 6) | (b[at++] & 0x3F);
  }
  return ch;
}

}  // namespace

std::string default_font_folder() {
  const char* folder = std::getenv("ZENQARO_FONTS");
  if (folder != nullptr && *folder != '\0') return folder;
  return "/usr/share/consolefonts";
}

std::string PsfFont::file_for_cell_height(const std::string& folder, int cell_height) {
  return folder + (cell_height <= 8 ? "/Lat15-VGA8.psf.gz" : "/Lat15-VGA14.psf.gz");
}

PsfFont PsfFont::load(const std::string& path) {
  const std::vector<uint8_t> b = read_font_file(path);
  PsfFont font;
  size_t bitmap_start = 0, table_start = 0;
  bool has_table = false, utf8_table = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    const uint8_t mode = b[2];
    font.width_ = 8;
    font.height_ = b[3];
    font.bytes_per_row_ = 1;
    font.glyph_count_ = (mode & 0x01) ? 512 : 256;
    bitmap_start = 4;
    has_table = (mode & 0x06) != 0;
  } else if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    const uint32_t header = le32(b, 8), flags = le32(b, 12), count = le32(b, 16);
    const uint32_t charsize = le32(b, 20), height = le32(b, 24), width = le32(b, 28);
    if (width == 0 || width > 64 || height == 0 || height > 64 || count == 0 || count > 65536 ||
        charsize != height * ((width + 7) / 8) || header < 32 || header > b.size())
      throw font_error(kBadFontFile, path, "not a usable PSF2 font header");
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    font.bytes_per_row_ = static_cast<int>((width + 7) / 8);
    font.glyph_count_ = static_cast<int>(count);
    bitmap_start = header;
    has_table = (flags & 1) != 0;
    utf8_table = true;
  } else {
    throw font_error(kBadFontFile, path, "not a PSF console font");
  }
  if (font.height_ == 0) throw font_error(kBadFontFile, path, "glyphs of no height");
  const size_t bitmap_size = static_cast<size_t>(font.glyph_count_) *
                             static_cast<size_t>(font.height_ * font.bytes_per_row_);
  if (b.size() - bitmap_start < bitmap_size) throw font_error(kBadFontFile, path, "the file is cut short");
  font.bitmaps_.assign(b.begin() + static_cast<std::ptrdiff_t>(bitmap_start),
                       b.begin() + static_cast<std::ptrdiff_t>(bitmap_start + bitmap_size));
  table_start = bitmap_start + bitmap_size;

  if (has_table) {
    // Per glyph: its characters, then sequences of combining characters after a start mark,
    // then the end mark. Only the single characters are used; the first glyph for one wins.
    size_t at = table_start;
    for (int glyph = 0; glyph < font.glyph_count_ && at < b.size(); ++glyph) {
      bool in_sequence = false;
      while (at < b.size()) {
        char32_t ch;
        if (utf8_table) {
          if (b[at] == 0xFF) { ++at; break; }
          if (b[at] == 0xFE) { ++at; in_sequence = true; continue; }
          ch = next_utf8(b, at, b.size());
        } else {
          if (at + 1 >= b.size()) { at = b.size(); break; }
          ch = static_cast<char32_t>(b[at] | b[at + 1] << 8);
          at += 2;
          if (ch == 0xFFFF) break;
          if (ch == 0xFFFE) { in_sequence = true; continue; }
        }
        if (!in_sequence) font.unicode_.emplace(ch, glyph);
      }
    }
  }
  font.map_cp437();
  return font;
}

void PsfFont::map_cp437() {
  // A font without a Unicode table is taken to be in the PC's own order.
  const int fallback = [&] {
    for (char32_t ch : {U'\uFFFD', U'?', U' '})
      if (const int g = glyph_for(ch); g >= 0) return g;
    return unicode_.empty() && glyph_count_ > 0 ? 0 : -1;
  }();
  for (int byte = 0; byte < 256; ++byte) {
    int g = -1;
    if (unicode_.empty()) {
      g = byte < glyph_count_ ? byte : -1;
    } else {
      g = glyph_for(cp437_glyph(static_cast<unsigned char>(byte)));
    }
    cp437_glyphs_[byte] = g >= 0 ? g : fallback;
  }
  // Byte 0 and the blank show nothing whatever the font holds there.
  if (const int blank = glyph_for(U' '); blank >= 0) cp437_glyphs_[0] = blank;
}

int PsfFont::glyph_for(char32_t ch) const {
  const auto it = unicode_.find(ch);
  return it == unicode_.end() ? -1 : it->second;
}

bool PsfFont::pixel(int glyph, int x, int y) const {
  if (glyph < 0 || glyph >= glyph_count_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  const size_t row = (static_cast<size_t>(glyph) * static_cast<size_t>(height_) + static_cast<size_t>(y)) *
                     static_cast<size_t>(bytes_per_row_);
  return (bitmaps_[row + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

}  // namespace zenqaro
