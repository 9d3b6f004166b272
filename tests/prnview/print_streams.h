// Printer streams made the way the printed chartwheel and grdump make them, from a small
// synthetic screen, so that the viewer's pages can be compared with the screen they came from;
// and the printed lines of a report's stream, as a reader of its PDF's text should find them.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/cp437.h"

namespace zenqaro::prnview::testing {

using Bytes = std::vector<std::uint8_t>;

// Blanks gathered and the ends cut: a line as a reader compares it.
inline std::string collapsed(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\f') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The printed lines of a report's stream: its characters between line ends, in UTF-8, with the
// printer's commands (ESC and its letter, condensed print, form feeds) taken out.
inline std::vector<std::string> printed_lines(const Bytes& stream) {
  std::vector<std::string> lines;
  std::string line;
  const auto end_line = [&] {
    const std::string text = collapsed(utf8_of_cp437(line));
    if (!text.empty()) lines.push_back(text);
    line.clear();
  };
  for (size_t i = 0; i < stream.size(); ++i) {
    const std::uint8_t b = stream[i];
    if (b == 27) {
      ++i;
    } else if (b == 10 || b == 12) {
      end_line();
    } else if (b >= 32 && b != 127) {
      line += static_cast<char>(b);
    }
  }
  end_line();
  return lines;
}

// The lines of a text (pdftotext's), collapsed as printed_lines', the empty ones left out.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::string c = collapsed(line);
    if (!c.empty() && c != " ") lines.push_back(c.front() == ' ' ? c.substr(1) : c);
  }
  return lines;
}

// The end-to-end tests' golden files show every control byte as <NN>; line ends are CR <13>
// then a real LF. The bytes they stand for.
inline Bytes decode_visible_bytes(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string::npos && close > i + 1 && close - i <= 4 &&
          text.find_first_not_of("0123456789", i + 1) == close) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i + 1, close - i - 1))));
        i = close;
        continue;
      }
    }
    out.push_back(static_cast<std::uint8_t>(text[i]));
  }
  return out;
}

struct Screen {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> lit;  // row-major, 1 where the pixel is not of colour 0

  Screen(int w, int h) : width(w), height(h), lit(static_cast<std::size_t>(w * h)) {}
  bool at(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)] != 0; }
  void set(int x, int y, bool on) { lit[static_cast<std::size_t>(y * width + x)] = on ? 1 : 0; }
};

// A screen that shows which way it was turned: a ring, a bar along the top edge, a block in the
// top-left corner, a diagonal and a band of seeded noise.
inline Screen sample_screen(int width, int height) {
  Screen screen(width, height);
  std::uint32_t seed = 12345;
  const int cx = width / 2;
  const int cy = height / 2;
  const int radius = height * 2 / 5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = (x - cx) * height / width * 2;  // roughly round on the wide screen
      const int dy = y - cy;
      const int d2 = dx * dx + dy * dy;
      bool on = d2 <= radius * radius && d2 >= (radius - 4) * (radius - 4);
      on = on || (y < 3 && x > width / 4);
      on = on || (x < 40 && y < 20);
      on = on || (x == y * 2);
      if (y > height - 30 && x > width / 2) {
        seed = seed * 1103515245u + 12345u;
        on = (seed >> 16) % 3 == 0;
      }
      screen.set(x, y, on);
    }
  }
  return screen;
}

// The printed wheel sends a column byte of 13 as 29 (one extra dot), since a carriage return
// inside graphics would upset the text device. Clears a lit pixel of each strip column whose byte
// (as `byte_of(screen, strip, y)` makes it) would be 13, so that the page must match the screen
// exactly.
template <class ByteOf>
void avoid_carriage_returns(Screen& screen, ByteOf byte_of) {
  for (int strip = 0; strip < screen.width / 8; ++strip) {
    for (int y = 0; y < screen.height; ++y) {
      for (int i = 0; i < 8 && byte_of(screen, strip, y) == 13; ++i) {
        screen.set(strip * 8 + i, y, false);
      }
    }
  }
}

inline std::uint8_t pixel_dump_byte(const Screen& screen, int strip, int y) {
  std::uint8_t b = 0;
  for (int i = 0; i < 8; ++i) {
    if (screen.at(strip * 8 + i, y)) b |= static_cast<std::uint8_t>(0x80 >> i);
  }
  return b;
}

// Bits reversed: the byte holds pixels 8c..8c+7, leftmost in bit 7, and is printed top dot =
// rightmost pixel.
inline std::uint8_t memory_dump_byte(const Screen& screen, int c, int y) {
  std::uint8_t b = 0;
  for (int i = 0; i < 8; ++i) {
    if (screen.at(c * 8 + i, y)) b |= static_cast<std::uint8_t>(1 << i);
  }
  return b;
}

inline void append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}
inline void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// The pixel dump of a 640x200 or 640x350 screen with the default printer options.
inline Bytes pixel_dump_stream(const Screen& screen, bool wide_margin = false) {
  const bool tall = screen.height == 350;
  const int margin = tall ? 12 : (wide_margin ? 24 : 8);
  Bytes out;
  append(out, {13, 13, 13, 10});
  append(out, {27, 64, 13, 10});
  Bytes graphics;
  if (tall) {
    graphics = {27, 76, 188, 2};
  } else if (wide_margin) {
    graphics = {27, 76, 144, 1};
  } else {
    graphics = {27, 75, 144, 1};
  }
  append(out, {27, 65, 8, 13, 10});
  for (int strip = 0; strip < 80; ++strip) {
    append(out, std::string(static_cast<std::size_t>(margin - 1), ' '));
    out.insert(out.end(), graphics.begin(), graphics.end());
    for (int y = screen.height - 1; y >= 0; --y) {
      std::uint8_t b = pixel_dump_byte(screen, strip, y);
      if (b == 13) b = 29;
      out.push_back(b);
      out.push_back(b);
    }
    append(out, {13, 10});
  }
  for (int i = 0; i < 8; ++i) append(out, {27, 65, 12, 13, 10});
  append(out, {27, 64, 13, 10});  // the bell before it sounds on the console, not the printer
  return out;
}

// The memory dump of the 720x348 screen (read through its display memory, here straight from
// the pixels). The escape bytes before the first strip are not counted toward its margin.
inline Bytes memory_dump_stream(const Screen& screen) {
  Bytes out;
  append(out, {13, 13, 13, 13, 10});
  append(out, {27, 65, 8});
  for (int c = 89; c >= 0; --c) {
    append(out, std::string(11, ' '));
    append(out, {27, 76, 184, 2});
    for (int y = 0; y < 348; ++y) {
      std::uint8_t b = memory_dump_byte(screen, c, y);
      if (b == 13) b = 29;
      out.push_back(b);
      out.push_back(b);
    }
    append(out, {13, 10});
  }
  for (int i = 0; i < 7; ++i) append(out, {13, 10});
  append(out, {27, 64, 13, 10});
  return out;
}

// grdump's dump of a 640x200 two-colour screen (rows 200 to 203 of the last band read blank).
inline Bytes grdump_stream(const Screen& screen) {
  Bytes out;
  append(out, std::string("\x1bL06"));
  for (int band = 0; band < 200; band += 6) {
    append(out, std::string("\x1b;1280"));
    for (int x = 0; x < 640; ++x) {
      std::uint8_t a[4] = {0, 0, 0, 0};
      const auto lit = [&](int row) { return band + row < 200 && screen.at(x, band + row); };
      if (lit(0)) a[0] |= 0x28;
      if (lit(1)) a[0] |= 0x02, a[1] |= 0x20;
      if (lit(2)) a[1] |= 0x0A;
      if (lit(3)) a[2] |= 0x28;
      if (lit(4)) a[2] |= 0x02, a[3] |= 0x20;
      if (lit(5)) a[3] |= 0x0A;
      std::uint8_t b[4];
      for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(a[i] >> 1 | a[i] << 7);
      a[3] &= 0xFC;
      b[3] &= 0xFC;
      out.insert(out.end(), a, a + 4);
      out.insert(out.end(), b, b + 4);
    }
    append(out, {13, 10});
  }
  append(out, std::string("\x1bL08"));
  return out;
}

}  // namespace zenqaro::prnview::testing
