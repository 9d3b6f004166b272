/*
 * Keeps a graphics screen as one byte per pixel, with the characters written on it held in
 * parallel in text_. Shapes, draw strings, images and glyphs all reach the pixels through
 * set_pixel, which clips at the edges and raises revision_ only when a stored value changes; clear
 * and scroll_text_up write the array directly and raise it themselves. The graphics position (x_,
 * y_) and the text cursor (row_, column_) move independently. The font is loaded when first
 * needed, so a screen without text needs none.
 */
#include "platform/graphics/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/graphics/psf_font.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr int kBankSize = 8192;
constexpr int kBanks = 4;
constexpr int kMonoBytesPerLine = 90;
constexpr int kLargestRadius = 32767;   // a radius is a 16-bit whole number
constexpr long kFarthestPosition = 1000000;  // positions stay far inside int

int held_in_range(double v) {
  // The clamp comes before the cast, since converting a double beyond int's range is undefined.
  return static_cast<int>(std::clamp<double>(v, -kFarthestPosition, kFarthestPosition));
}

IoError illegal_call(const std::string& what) { return IoError(ErrorCode::kIllegalFunctionCall, "Illegal function call: " + what); }

struct Geometry {
  int width, height, cell_width, cell_height;
};

Geometry geometry_of(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::kMono720x348: return {720, 348, 9, 14};
    case GraphicsMode::kColour640x350: return {640, 350, 8, 14};
    case GraphicsMode::kTwoColour640x200: return {640, 200, 8, 8};
  }
  // A mode without a case above gets the 640x350 layout.
  return {640, 350, 8, 14};
}

// n / d rounded to the nearest whole number, an exact half to the even one (n >= 0, d > 0).
int divide_rounding_to_even(int n, int d) {
  // Comparing twice the remainder with d keeps the test in whole numbers: 5 / 2 stays 2, while 7 /
  // 2 becomes 4.
  const int q = n / d, twice_rest = 2 * (n % d);
  if (twice_rest > d || (twice_rest == d && (q & 1))) return q + 1;
  return q;
}

// Reads the turtle commands of one draw string.
class DrawReader {
 public:
  explicit DrawReader(std::string_view s) : s_(s) {}
  bool at_end() {
    skip_separators();
    return i_ >= s_.size();
  }
  // Call only after at_end() has returned false: the index is not checked here.
  char command() {
    skip_separators();
    const char c = s_[i_++];
    return upper_case(c);
  }
  // Takes the character only on a match, otherwise leaving it for the next reader. Pass c in upper
  // case, so that both cases match.
  bool next_is(char c) {
    skip_blanks();
    const char u = lower_case(c);
    if (i_ < s_.size() && (s_[i_] == c || s_[i_] == u)) {
      ++i_;
      return true;
    }
    return false;
  }
  bool number_follows() {
    skip_blanks();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    return c == '=' || c == '+' || c == '-' || (c >= '0' && c <= '9');
  }
  // Looks ahead without taking the sign or the "=", so number() can still read them. "M+10,4" and
  // "M=-10,4" count as signed, "M10,-4" does not, as only the first number is looked at.
  bool sign_follows() {
    skip_blanks();
    if (i_ < s_.size() && s_[i_] == '=') {
      size_t j = i_ + 1;
      while (j < s_.size() && s_[j] == ' ') ++j;
      return j < s_.size() && (s_[j] == '+' || s_[j] == '-');
    }
    return i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-');
  }
  // A whole number, optionally after "=" (the form a variable's value takes).
  int number() {
    skip_blanks();
    if (i_ < s_.size() && s_[i_] == '=') ++i_;
    skip_blanks();
    bool negative = false;
    if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) negative = s_[i_++] == '-';
    skip_blanks();
    if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') throw illegal_call("a number is missing in the draw string");
    int value = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      value = value * 10 + (s_[i_++] - '0');
      // Checked after every digit, so value is at most 1000000 before the next multiplication and
      // cannot overflow int.
      if (value > 1000000) throw illegal_call("a number out of range in the draw string");
    }
    return negative ? -value : value;
  }
  void expect(char c) {
    if (!next_is(c)) throw illegal_call(std::string("'") + c + "' expected in the draw string");
  }

 private:
  void skip_blanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  void skip_separators() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == ';')) ++i_;
  }
  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

GraphicsScreen::GraphicsScreen(GraphicsMode mode) : GraphicsScreen(mode, default_font_folder()) {}

GraphicsScreen::GraphicsScreen(GraphicsMode mode, std::string font_folder)
    : mode_(mode), font_folder_(std::move(font_folder)) {
  // The sizes must be set before clear() runs, which centres the graphics position from them.
  const Geometry g = geometry_of(mode);
  width_ = g.width;
  height_ = g.height;
  cell_width_ = g.cell_width;
  cell_height_ = g.cell_height;
  pixels_.assign(row_major_index(0, height_, width_), 0);
  clear();
}

GraphicsScreen::~GraphicsScreen() = default;

// The colour, turtle angle and turtle scale are not reset and carry over to the next drawing.
void GraphicsScreen::clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  text_.assign(kTextColumns * kTextRows, ' ');
  x_ = width_ / 2;
  y_ = height_ / 2;
  row_ = column_ = 1;
  pending_wrap_ = false;
  ++revision_;
}

void GraphicsScreen::set_pixel(int x, int y, int c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& p = pixels_[row_major_index(x, y, width_)];
  const uint8_t v = lit(c);
  if (p != v) {
    p = v;
    ++revision_;
  }
}

// The position moves even when the pixel is off the screen, so later relative moves start from
// there.
void GraphicsScreen::plot(int x, int y, int c) {
  set_pixel(x, y, c);
  x_ = x;
  y_ = y;
}

int GraphicsScreen::point(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[row_major_index(x, y, width_)];
}

// Bresenham's line, both ends included; equal ends give one pixel. Both tests use the same e2, so
// one pass may step in x and y together: (0,0) to (3,1) sets (0,0), (1,0), (2,1), (3,1). Pixels
// off the screen are walked as well, so the coordinates must stay small enough for the int sums.
// The graphics position is left alone.
void GraphicsScreen::line(int x0, int y0, int x1, int y1, int c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set_pixel(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void GraphicsScreen::circle(int cx, int cy, int r, int c) {
  if (r < 0 || r > kLargestRadius) throw illegal_call("a circle of radius " + std::to_string(r));
  // The vertical radius r * (4/3) * height / width, computed exactly and rounded. Both radii
  // are below 2^15, so that their squares are whole numbers of int and exact in double.
  const int a = r;
  // On 640x350 a radius of 100 gives 140000 / 1920 = 72.9, so b is 73.
  const int b = divide_rounding_to_even(4 * r * height_, 3 * width_);
  x_ = cx;
  y_ = cy;
  // A centre far off the screen draws no pixel; held in range, its outline's sums stay in int.
  const int ox = held_in_range(cx), oy = held_in_range(cy);
  // On 640x200 a radius of 1 gives 800 / 1920, which rounds to 0: three pixels side by side.
  if (b == 0) {  // too flat to be more than a line
    line(ox - a, oy, ox + a, oy, c);
    return;
  }
  const auto plot4 = [&](int x, int y) {
    set_pixel(ox + x, oy + y, c);
    set_pixel(ox - x, oy + y, c);
    set_pixel(ox + x, oy - y, c);
    set_pixel(ox - x, oy - y, c);
  };
  // The midpoint ellipse: in the flat part x advances every step, in the steep part y does, so
  // that the outline is a closed chain of touching pixels.
  const double a2 = a * a, b2 = b * b;
  int x = 0, y = b;
  // d1 is the ellipse equation at the midpoint (x + 1, y - 1/2) between the two candidate pixels.
  // Negative means the midpoint is inside, so y stays; otherwise y drops by one. The updates use x
  // and y from before the step, so they must come ahead of the increments.
  double d1 = b2 - a2 * b + 0.25 * a2;
  while (b2 * x < a2 * y) {
    plot4(x, y);
    if (d1 < 0) {
      d1 += b2 * (2 * x + 3);
    } else {
      d1 += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
      --y;
    }
    ++x;
  }
  // The steep part tests the midpoint (x + 1/2, y - 1) instead: positive means outside, so x
  // stays. It starts from the pixel where the flat part stopped and runs through y = 0, which
  // closes the outline at the sides.
  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * ((y - 1) * (y - 1)) - a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (d2 > 0) {
      d2 += a2 * (-2 * y + 3);
    } else {
      d2 += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
}

// Setting commands and prefixes end in continue; movements fall through to the common code that
// finds the target, draws and moves. Angle, scale and colour are members, so they last beyond the
// string. When an error is thrown, whatever was drawn or set before it remains.
void GraphicsScreen::draw(std::string_view commands) {
  DrawReader in(commands);
  bool blind = false, come_back = false;  // the B and N prefixes
  const double horizontal_stretch = 1.0 / aspect();
  while (!in.at_end()) {
    const char c = in.command();
    int ux = 0, uy = 0;
    switch (c) {
      case 'B': blind = true; continue;
      case 'N': come_back = true; continue;
      case 'U': uy = -1; break;
      case 'D': uy = 1; break;
      case 'L': ux = -1; break;
      case 'R': ux = 1; break;
      case 'E': ux = 1; uy = -1; break;
      case 'F': ux = 1; uy = 1; break;
      case 'G': ux = -1; uy = 1; break;
      case 'H': ux = -1; uy = -1; break;
      case 'M': break;
      case 'A': {
        const int n = in.number();
        if (n < 0 || n > 3) throw illegal_call("A takes 0 to 3 in the draw string");
        turtle_angle_ = 90.0 * n;
        continue;
      }
      case 'T': {
        in.expect('A');
        const int n = in.number();
        if (n < -360 || n > 360) throw illegal_call("TA takes -360 to 360 in the draw string");
        turtle_angle_ = n;
        continue;
      }
      case 'C': {
        const int n = in.number();
        if (n < 0 || n > 255) throw illegal_call("a colour out of range in the draw string");
        set_colour(n);
        continue;
      }
      case 'S': {
        const int n = in.number();
        if (n < 1 || n > 255) throw illegal_call("a scale out of range in the draw string");
        turtle_scale_ = n;
        continue;
      }
      default: throw illegal_call(std::string("unknown draw command '") + c + "'");
    }
    int to_x = x_, to_y = y_;
    // The scale counts in quarters: 4 is one pixel per unit, and S8 makes D10 go 20 pixels down at
    // angle 0.
    const double step = turtle_scale_ / 4.0;
    if (c == 'M') {
      // Must be asked before number() takes the sign. M is neither turned nor stretched, and an
      // absolute target is not scaled either.
      const bool relative = in.sign_follows();
      const int mx = in.number();
      in.expect(',');
      const int my = in.number();
      if (relative) {
        to_x = held_in_range(x_ + std::nearbyint(mx * step));
        to_y = held_in_range(y_ + std::nearbyint(my * step));
      } else {
        to_x = held_in_range(mx);
        to_y = held_in_range(my);
      }
    } else {
      // A bare letter moves one unit. A negative number reverses the direction, so U-5 goes down.
      const double n = in.number_follows() ? in.number() : 1.0;
      // Turned counter-clockwise as seen on the screen, whose y axis points down. The turn is
      // the drawing's own geometry and takes the exact pi; the ten-digit PI of the chart
      // formulas (basic_math.h) belongs to the chart's numbers, not to the pixels of a turn.
      const double radians = turtle_angle_ * std::numbers::pi / 180.0;
      const double cs = std::cos(radians), sn = std::sin(radians);
      // With the angle at 90, U (ux 0, uy -1) gives a negative dx and a dy of practically 0, so up
      // becomes left. Only dx is stretched, to even out pixels that are not square.
      const double dx = (ux * cs + uy * sn) * n * step * horizontal_stretch;
      const double dy = (-ux * sn + uy * cs) * n * step;
      to_x = held_in_range(x_ + std::nearbyint(dx));
      to_y = held_in_range(y_ + std::nearbyint(dy));
    }
    if (!blind) line(x_, y_, to_x, to_y, colour_);
    if (!come_back) {
      x_ = to_x;
      y_ = to_y;
    }
    // The prefixes hold for one movement only, but outlast settings in between: in "BC2R5R5" the
    // first R is the blind one.
    blind = come_back = false;
  }
}

// Checks the size before reading any row, so a bad record throws and yields no partial image. A
// colour image 14 rows high needs 56 row words after the size.
GraphicsScreen::ImageBlock GraphicsScreen::image_from_record(std::span<const int16_t> words, bool colour_set) {
  if (words.size() < 2) throw illegal_call("an image record without its size");
  const int width = words[0], height = words[1];
  const int planes = colour_set ? 4 : 1;
  if (width < 1 || width > 16 || height < 1 || height > 64)
    throw illegal_call("an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  // After the two words of the size, the row words: `planes` of them for each row.
  const std::span<const int16_t> rows = words.subspan(2);
  if (rows.size() < row_major_index(0, height, planes)) throw illegal_call("an image record cut short");
  ImageBlock image;
  image.width = width;
  image.height = height;
  image.pixels.assign(row_major_index(0, height, width), 0);
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < planes; ++plane) {
      // Made unsigned so that the shift below brings in zeros, not copies of the sign bit.
      const auto word = static_cast<uint16_t>(rows[row_major_index(plane, row, planes)]);
      for (int px = 0; px < width; ++px) {
        // The low byte holds the left eight pixels, highest bit first: the word 0x0180 sets pixels
        // 0 and 15.
        const int byte = px < 8 ? (word & 0xFF) : (word >> 8);
        // Each plane adds one bit of the colour, so a pixel set in planes 0 and 2 gets 5.
        if ((byte >> (7 - px % 8)) & 1) image.pixels[row_major_index(px, row, width)] |= 1 << plane;
      }
    }
  }
  return image;
}

// Clips pixel by pixel, so an image may hang over any edge. Outside kXor the image's zero pixels
// are written too and cover what was there.
void GraphicsScreen::put(int x, int y, const ImageBlock& image, PutMode mode) {
  for (int row = 0; row < image.height; ++row) {
    for (int px = 0; px < image.width; ++px) {
      const int sx = x + px, sy = y + row;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      const int v = lit(image.pixel(px, row));
      set_pixel(sx, sy, mode == PutMode::kXor ? point(sx, sy) ^ v : v);
    }
  }
}

// Loads on the first call and keeps the result. An IoError is kept too, and thrown again on later
// calls without another look at the file.
const PsfFont& GraphicsScreen::font() const {
  if (font_) return *font_;
  if (font_failure_code_) throw IoError(*font_failure_code_, font_failure_);
  try {
    font_ = std::make_shared<const PsfFont>(PsfFont::load(PsfFont::file_for_cell_height(font_folder_, cell_height_)));
  } catch (const IoError& e) {
    font_failure_code_ = e.code();
    font_failure_ = e.what();
    throw;
  }
  return *font_;
}

// Brings a font failure out now instead of at the first character.
void GraphicsScreen::load_font() const { font(); }

void GraphicsScreen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
  // A wrap still due belongs to the old place; left set, it would send the next character to a new
  // line.
  pending_wrap_ = false;
}

// Paints the whole cell, background included, and leaves the cursor where it is. The font is
// fetched first, so a failed load throws before a pixel or text_ changes.
void GraphicsScreen::draw_character(unsigned char ch) {
  const PsfFont& f = font();
  const int glyph = f.glyph_for_cp437(ch);
  const int left = (column_ - 1) * cell_width_, top = (row_ - 1) * cell_height_;
  // The monochrome adapter's ninth column repeats the eighth for the line-drawing characters,
  // so that box lines join; it is blank for all others.
  const bool repeat_eighth = ch >= 0xC0 && ch <= 0xDF;
  for (int cy = 0; cy < cell_height_; ++cy) {
    for (int cx = 0; cx < cell_width_; ++cx) {
      int fx = cx;
      // Column f.width() is just past the glyph, so the blank ninth column relies on pixel()
      // giving false there. A font wider than 8 supplies its own column.
      if (cx >= 8 && f.width() <= 8) fx = (repeat_eighth && cx == 8) ? 7 : f.width();
      set_pixel(left + cx, top + cy, f.pixel(glyph, fx, cy) ? colour_ : BLACK);
    }
  }
  text_[row_major_index(column_ - 1, row_ - 1, kTextColumns)] = ch;
}

// Codes 10 and 13 each end a line, so the pair together moves down two rows.
void GraphicsScreen::write(std::string_view cp437) {
  for (const unsigned char b : cp437) {
    if (b == 10 || b == 13) {
      new_line();
      continue;
    }
    if (b == 7) continue;  // the bell has no picture
    // The wrap after a full row waits for the next character, so filling the bottom row does not
    // scroll by itself, and a line end after a full row moves down only once.
    if (pending_wrap_) new_line();
    draw_character(b);
    if (column_ == kTextColumns)
      pending_wrap_ = true;
    else
      ++column_;
  }
}

void GraphicsScreen::new_line() {
  column_ = 1;
  pending_wrap_ = false;
  if (row_ == kTextRows)
    scroll_text_up();
  else
    ++row_;
}

// Moves every pixel, drawings as well as text, up by one cell height; the graphics position does
// not follow.
void GraphicsScreen::scroll_text_up() {
  const std::span<uint8_t> all(pixels_);
  const size_t row_bytes = std::min(row_major_index(0, cell_height_, width_), all.size());
  const std::span<uint8_t> below = all.subspan(row_bytes), freed = all.last(row_bytes);
  // The ranges overlap, which a forward copy allows because the destination starts before the
  // source.
  std::copy(below.begin(), below.end(), all.begin());
  std::fill(freed.begin(), freed.end(), uint8_t{0});
  text_.erase(0, kTextColumns);
  text_.append(kTextColumns, ' ');
  ++revision_;
}

// With a wrap due, the cursor still stands on the last character written, so that cell is blanked
// without stepping back. From column 1 it goes to the end of the row above; at the top left it
// does nothing.
void GraphicsScreen::backspace() {
  if (pending_wrap_) {
    pending_wrap_ = false;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kTextColumns;
  } else {
    return;
  }
  draw_character(' ');
}

// Rows count from 1; one out of range reads as blanks.
std::string GraphicsScreen::text_row(int row) const {
  if (row < 1 || row > kTextRows) return std::string(kTextColumns, ' ');
  return text_.substr(row_major_index(0, row - 1, kTextColumns), kTextColumns);
}

// Builds the byte from the pixels on each call. Other modes and addresses outside the four banks
// read 0.
uint8_t GraphicsScreen::display_memory(int address) const {
  if (mode_ != GraphicsMode::kMono720x348 || address < 0 || address >= kBanks * kBankSize) return 0;
  const int bank = address / kBankSize, offset = address % kBankSize;
  const int y = offset / kMonoBytesPerLine * kBanks + bank;
  const int byte_column = offset % kMonoBytesPerLine;
  // 87 lines of 90 bytes fill 7830 bytes of a bank; the rest maps below the picture and reads 0.
  if (y >= height_) return 0;
  uint8_t byte = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (point(byte_column * 8 + bit, y) != 0) byte |= 0x80 >> bit;
  return byte;
}

}  // namespace zenqaro
