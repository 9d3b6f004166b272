/*
 * Stores ink as one byte a pixel in rows that fill allocates on first use; the readers take a
 * missing row as blank and a place off the page as without ink.
 */
#include "prnview/page.h"

#include <algorithm>
#include <cstring>

namespace zenqaro::prnview {

PageBitmap::PageBitmap(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rows_(height_) {}

bool PageBitmap::ink(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !rows_[y]) return false;
  return rows_[y][x] != 0;
}

bool PageBitmap::row_has_ink(int y) const {
  if (y < 0 || y >= height_ || !rows_[y]) return false;
  const std::uint8_t* row = rows_[y].get();
  return std::any_of(row, row + width_, [](std::uint8_t v) { return v != 0; });
}

long PageBitmap::count_ink(int x0, int y0, int x1, int y1) const {
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  long count = 0;
  for (int y = y0; y < y1; ++y) {
    if (!rows_[y]) continue;
    count += std::count_if(rows_[y].get() + x0, rows_[y].get() + x1,
                           [](std::uint8_t v) { return v != 0; });
  }
  return count;
}

void PageBitmap::fill(int x, int y, int w, int h) {
  // Clipping by example: fill(-2, 10, 5, 1) gives x0 = 0 and x1 = 3, so three pixels are inked.
  const int x0 = std::max(x, 0);
  const int x1 = std::min(x + w, width_);
  const int y0 = std::max(y, 0);
  const int y1 = std::min(y + h, height_);
  // Returning before any row is allocated keeps inked_rows_, and with it has_ink, a count of rows
  // that really received ink.
  if (x0 >= x1) return;
  for (int row = y0; row < y1; ++row) {
    if (!rows_[row]) {
      rows_[row] = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(width_));
      std::memset(rows_[row].get(), 0, static_cast<std::size_t>(width_));
      ++inked_rows_;
    }
    std::memset(rows_[row].get() + x0, 1, static_cast<std::size_t>(x1 - x0));
  }
}

}  // namespace zenqaro::prnview
