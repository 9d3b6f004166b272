// The graphics screens of the stand-in PC: the 720x348 monochrome screen, the 640x350 sixteen-
// colour screen and the 640x200 two-colour screen, as a frame buffer of colour numbers with the
// drawing operations the chartwheel uses: points, circles that look round, turtle draw strings,
// 9x9 image blocks, text cells in a bitmap console font, and the monochrome adapter's display
// memory as its printer dump reads it. Pure C++: front ends show it, tests inspect it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/colours.h"
#include "platform/machine/errors.h"

namespace zenqaro {

class PsfFont;

enum class GraphicsMode { kMono720x348, kColour640x350, kTwoColour640x200 };

// The place of cell (x, y) in rows of `width` cells laid out one after another (x, y >= 0):
// pixels, image blocks, text cells and record words alike.
constexpr size_t row_major_index(int x, int y, int width) {
  return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

class GraphicsScreen {
 public:
  static constexpr int kTextRows = 25;
  static constexpr int kTextColumns = 80;

  // The console font of the text cells is read from `font_folder` the first time text is
  // written; the one-argument form uses default_font_folder() ($ZENQARO_FONTS or the system's).
  explicit GraphicsScreen(GraphicsMode mode);
  GraphicsScreen(GraphicsMode mode, std::string font_folder);
  ~GraphicsScreen();
  GraphicsScreen(const GraphicsScreen&) = delete;
  GraphicsScreen& operator=(const GraphicsScreen&) = delete;

  GraphicsMode mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Only the 640x350 screen has 16 colours; on the others every colour but 0 is lit (1).
  bool is_colour() const { return mode_ == GraphicsMode::kColour640x350; }
  // The vertical radius of a circle over its horizontal one: (4/3) * height / width.
  double aspect() const { return 4.0 / 3.0 * height_ / width_; }

  // All pixels 0; the drawing position goes to the screen's centre (width / 2, height / 2) and
  // the text cursor to row 1, column 1.
  void clear();

  // The current foreground colour (0..15; the blinking bit 16 is dropped).
  void set_colour(int c) { colour_ = c & 15; }
  int colour() const { return colour_; }

  // Sets a pixel (ignored outside the screen) and makes it the drawing position.
  void plot(int x, int y, int c);
  void plot(int x, int y) { plot(x, y, colour_); }
  // The colour number of a pixel; 0 outside the screen.
  int point(int x, int y) const;
  int x() const { return x_; }
  int y() const { return y_; }
  // The chartwheel's "move": plots (x, y) in colour 0 and makes it the drawing position.
  void move_to(int x, int y) { plot(x, y, BLACK); }
  void move_by(int dx, int dy) { move_to(x_ + dx, y_ + dy); }

  // An ellipse that looks round: horizontal radius r, vertical radius r * aspect() (rounded,
  // halves to even), drawn as a closed 1-pixel outline in colour c. The drawing position goes
  // to the centre. A radius outside 0..32767 is the illegal function call (IoError 5).
  void circle(int cx, int cy, int r, int c);

  // Turtle draw strings. Moves U D L R E F G H n (n defaults to 1), each optionally after B
  // (move without drawing) or N (draw, then come back); M x,y (absolute, or relative with a
  // sign); A n (turn by n quarter turns), TA n or TA=n (turn to n degrees counter-clockwise from
  // straight up); C n (colour); S n (scale, n/4 units a step). One unit is one pixel vertically;
  // horizontal components are stretched by 1 / aspect(), so that a spoke of the vertical radius
  // reaches a circle of that radius at every angle. Blanks and ';' separate commands. Drawing
  // starts at the drawing position and leaves it at the end of the last move. An unknown
  // command or a bad number throws the illegal function call (IoError 5).
  void draw(std::string_view commands);

  // An image block as a record of 16-bit words (the wheel's glyph data): word 0 the width,
  // word 1 the height, then per row one word per colour plane (blue, green, red, intensity) for
  // the colour set, or one word for the one-colour set. A row word holds pixels 0..7 in its low
  // byte with pixel 0 in bit 7 and pixels 8..15 in its high byte the same way.
  struct ImageBlock {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // row-major colour numbers
    int pixel(int x, int y) const { return pixels[row_major_index(x, y, width)]; }
  };
  // Decodes a record (a too short record or a width outside 1..16 is the illegal function call).
  static ImageBlock image_from_record(std::span<const int16_t> words, bool colour_set);
  enum class PutMode { kReplace, kXor };
  // Puts an image with its top left corner at (x, y): kReplace sets every pixel of the block,
  // kXor combines each with the screen's pixel by exclusive-or. On a one-colour screen every
  // colour but 0 is lit. Pixels outside the screen are clipped; the drawing position stays.
  void put(int x, int y, const ImageBlock& image, PutMode mode);

  // Text cells of the 80x25 grid over the graphics: 8x14 pixels on 640x350, 9x14 on 720x348
  // (the last row is clipped at the bottom), 8x8 on 640x200. Bytes are the PC's code page 437
  // characters; each is drawn in the current colour on a cleared cell (on one-colour screens
  // any colour but 0 is lit). A full line continues on the next; CR or LF ends the line; the
  // line end on row 25 scrolls the screen up one text row. A missing or unusable font throws
  // IoError naming the file.
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }
  void locate(int row, int column);  // rows 1..25, columns 1..80 (held to the grid)
  void write(std::string_view cp437);
  void write_line(std::string_view cp437 = {}) { write(cp437); new_line(); }
  void new_line();
  // Removes the character left of the cursor (a typed reply being edited).
  void backspace();
  int cursor_row() const { return row_; }
  int cursor_column() const { return pending_wrap_ ? kTextColumns + 1 : column_; }
  // The characters written on a text row (80, blanks where nothing was written), for front ends
  // that show a typed reply and for tests.
  std::string text_row(int row) const;
  // Reads the font now (it is otherwise read at the first text written), so that a missing
  // font can be reported before drawing begins.
  void load_font() const;

  // The 720x348 adapter's display memory: 4 banks of 8192 bytes; line y lies in bank y % 4 at
  // offset 90 * (y / 4); the leftmost pixel of a byte is bit 7. Addresses 0..32767; bytes past
  // the lines, and every byte of the other screens (which have no such memory), read 0.
  uint8_t display_memory(int address) const;

  // Row-major colour numbers, width() * height().
  std::span<const uint8_t> pixels() const { return pixels_; }
  // Counts every change of the pixels, so that front ends show a drawing again only when it
  // changed.
  uint64_t revision() const { return revision_; }

 private:
  void set_pixel(int x, int y, int c);
  uint8_t lit(int c) const { return is_colour() ? (c & 15) : (c != 0 ? 1 : 0); }
  void line(int x0, int y0, int x1, int y1, int c);
  void draw_character(unsigned char ch);
  void scroll_text_up();
  const PsfFont& font() const;

  GraphicsMode mode_;
  int width_, height_, cell_width_, cell_height_;
  std::string font_folder_;
  std::vector<uint8_t> pixels_;
  std::string text_;  // the characters of the text cells, row after row
  int colour_ = WHITE;
  int x_ = 0, y_ = 0;
  int row_ = 1, column_ = 1;
  bool pending_wrap_ = false;
  uint64_t revision_ = 0;
  // The turtle's heading in degrees counter-clockwise from straight up, and its step in
  // quarter units; both stay from one draw string to the next.
  double turtle_angle_ = 0;
  int turtle_scale_ = 4;
  // The console font, read once; a failure is kept and reported again without reading again.
  mutable std::shared_ptr<const PsfFont> font_;
  mutable std::string font_failure_;
  mutable std::optional<ErrorCode> font_failure_code_;
};

}  // namespace zenqaro
