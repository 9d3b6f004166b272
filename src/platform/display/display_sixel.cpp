#include "platform/display/display_sixel.h"

#include <array>

namespace zenqaro {

namespace {

constexpr int kBandRows = 6;
constexpr int kShortestRun = 4;  // "!n" costs more than repeating fewer characters

// A colour register's level in percent, as sixel colour definitions take it.
int percent(uint8_t level) { return (level * 100 + 127) / 255; }

void append_run(std::string& out, char sixel, int length) {
  if (length >= kShortestRun) {
    out += '!';
    out += std::to_string(length);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(length), sixel);
  }
}

// One colour's pixels in one band: a sixel character per column, runs compressed, the blank
// columns at the end left out.
void append_colour_row(std::string& out, const DisplayPicture& p, int band_top, int colour) {
  std::string row;
  row.reserve(static_cast<size_t>(p.width));
  for (int x = 0; x < p.width; ++x) {
    int bits = 0;
    for (int r = 0; r < kBandRows && band_top + r < p.height; ++r)
      if (p.pixel(x, band_top + r) == colour) bits |= 1 << r;
    row += static_cast<char>('?' + bits);
  }
  const size_t end = row.find_last_not_of('?');
  if (end == std::string::npos) return;
  row.resize(end + 1);
  size_t i = 0;
  while (i < row.size()) {
    size_t j = i + 1;
    while (j < row.size() && row[j] == row[i]) ++j;
    append_run(out, row[i], static_cast<int>(j - i));
    i = j;
  }
}

}  // namespace

std::string encode_sixel(const DisplayPicture& p) {
  std::string out;
  out.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) / 8 + 256);
  // DCS 0;1;0 q: pixels not painted keep their colour; raster attributes: square pixels and the
  // picture's size.
  out += "\x1bP0;1;0q\"1;1;" + std::to_string(p.width) + ";" + std::to_string(p.height);
  const int colours = p.colour ? 16 : 2;
  for (int c = 0; c < colours; ++c) {
    const PaletteColour rgb = picture_colour(p, c);
    out += "#" + std::to_string(c) + ";2;" + std::to_string(percent(rgb.red)) + ";" +
           std::to_string(percent(rgb.green)) + ";" + std::to_string(percent(rgb.blue));
  }
  for (int top = 0; top < p.height; top += kBandRows) {
    std::array<bool, 16> present{};
    for (int r = top; r < top + kBandRows && r < p.height; ++r)
      for (int x = 0; x < p.width; ++x) present[static_cast<size_t>(p.pixel(x, r) & 15)] = true;
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!present[static_cast<size_t>(c)]) continue;
      if (!first) out += '$';  // back to the band's first column for the next colour
      first = false;
      out += "#" + std::to_string(c);
      append_colour_row(out, p, top, c);
    }
    if (top + kBandRows < p.height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace zenqaro
