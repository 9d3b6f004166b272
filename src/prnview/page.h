// One sheet of printer paper as the print head leaves it: a bitmap of ink dots at 360 dots per
// inch. 360 is the smallest resolution on which every dot the printers place falls on whole
// pixels: Epson columns at 60 and 120 per inch (6 and 3 pixels), Epson pins 1/72 inch apart
// (5 pixels), the Toshiba's 24 pins at 1/180 inch (2 pixels), text at 10, 12 and 17 characters
// per inch (36, 30 and 21 pixels).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zenqaro::prnview {

// US letter continuous paper with the print head's usual margins.
struct PaperGeometry {
  static constexpr int kDotsPerInch = 360;
  static constexpr int kWidth = 3060;           // 8.5 inches
  static constexpr int kHeight = 3960;          // 11 inches
  static constexpr int kLeftMargin = 90;        // 1/4 inch: where the head's column 1 is
  static constexpr int kPrintableWidth = 2880;  // 8 inches: 80 columns of pica text
  static constexpr int kTopMargin = 90;         // 1/4 inch: the top-of-form line
  static constexpr int kBottomMargin = 90;      // no line starts that would cross it
};

// A character the head printed as text: its code page 437 byte and the cell it was printed in
// (left edge, top of the line, width), in page pixels. The PDF carries these as its text, so
// that the printed characters can be searched and copied.
struct PrintedCharacter {
  std::uint8_t byte;
  int x, y, width;
};

// A page of ink; rows are allocated only when something is printed on them, so a blank page
// (a form feed on empty paper) costs nearly nothing. The characters printed as text on it are
// kept beside the ink.
class PageBitmap {
 public:
  PageBitmap(int width = PaperGeometry::kWidth, int height = PaperGeometry::kHeight);

  int width() const { return width_; }
  int height() const { return height_; }
  bool ink(int x, int y) const;
  bool row_has_ink(int y) const;
  bool has_ink() const { return inked_rows_ > 0; }
  // Ink pixels in the rectangle, clipped to the page (for tests and summaries).
  long count_ink(int x0, int y0, int x1, int y1) const;
  long count_ink() const { return count_ink(0, 0, width_, height_); }

  // Marks a filled rectangle [x, x + w) x [y, y + h); the parts off the page are dropped.
  void fill(int x, int y, int w, int h);

  // A character printed as text, in printing order (a blank too: it keeps the words apart).
  void add_character(const PrintedCharacter& c) { characters_.push_back(c); }
  const std::vector<PrintedCharacter>& characters() const { return characters_; }

 private:
  int width_;
  int height_;
  int inked_rows_ = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> rows_;
  std::vector<PrintedCharacter> characters_;
};

}  // namespace zenqaro::prnview
