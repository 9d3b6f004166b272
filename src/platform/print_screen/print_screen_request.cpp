/*
 * Builds and compares the contents of a print-screen request: a mode, a grid of dots stored row by
 * row, and text rows of fixed width. Both factories start from the blank text-mode request and
 * fill in their part, after which the setters change it within those bounds. Setters ignore a
 * position outside the screen, and text rows keep their full width, which the frame encoder relies
 * on.
 */
#include "platform/print_screen/print_screen_request.h"

#include <stdexcept>

namespace zenqaro {

PrintScreenRequest::PrintScreenRequest()
    : text_(kTextRows, std::string(kTextColumns, ' ')) {}

PrintScreenRequest PrintScreenRequest::for_text_screen(const TextScreen& screen) {
  PrintScreenRequest request;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line(kTextColumns, ' ');
    for (int column = 1; column <= kTextColumns; ++column)
      line[static_cast<size_t>(column - 1)] = static_cast<char>(screen.cell(row, column).ch);
    request.set_text_row(row, line);
  }
  return request;
}

PrintScreenRequest PrintScreenRequest::for_graphics(int mode, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxWidth || height > kMaxHeight)
    throw std::invalid_argument("a print-screen request holds at most 720 x 350 dots");
  PrintScreenRequest request;
  request.mode_ = mode & 0xFF;
  request.width_ = width;
  request.height_ = height;
  // The size check has to come first: a negative width cast to size_t would ask for an enormous
  // vector.
  request.dots_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return request;
}

int PrintScreenRequest::read_dot(int column, int row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
  return dots_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
}

void PrintScreenRequest::set_dot(int column, int row, int colour) {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
  // Keeps the low four bits, so 17 is stored as 1; the encoder packs each dot into a nibble.
  dots_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
      static_cast<uint8_t>(colour & kMaxColour);
}

void PrintScreenRequest::set_text_row(int row, std::string_view text) {
  if (row < 1 || row > kTextRows) return;
  std::string line(text.substr(0, kTextColumns));
  line.resize(kTextColumns, ' ');
  text_[static_cast<size_t>(row - 1)] = std::move(line);
}

bool PrintScreenRequest::operator==(const PrintScreenRequest& other) const {
  return mode_ == other.mode_ && width_ == other.width_ && height_ == other.height_ &&
         dots_ == other.dots_ && text_ == other.text_;
}

}  // namespace zenqaro
