/*
 * Builds the escape sequences that show or delete a PNG as strings, which the caller has to write
 * out. Showing encodes the PNG as base64, puts a deletion of the same id in front and cuts the
 * text into commands. No state is kept between calls; the image id alone links them.
 */
#include "platform/display/display_kitty.h"

#include <algorithm>

namespace zenqaro {

std::string base64(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One byte left over gives two digits and "==", two give three digits and "=": 0x4D alone
  // becomes "TQ==".
  if (i < bytes.size()) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) v |= uint32_t{bytes[i + 1]} << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string kitty_show_png(std::span<const uint8_t> png, int image_id, int columns, int rows) {
  const std::string data = base64(png);
  std::string out = kitty_delete_image(image_id);
  size_t at = 0;
  bool first = true;
  // 3750 bytes make 5000 characters: 4096 with m=1, then 904 with m=0. Empty data still yields one
  // closing command.
  do {
    const size_t n = std::min(kKittyChunkCharacters, data.size() - at);
    const bool last = at + n == data.size();
    out += "\x1b_G";
    if (first) {
      // Transmit and display a PNG, cursor not moved, replies suppressed.
      out += "a=T,f=100,t=d,q=2,C=1,i=" + std::to_string(image_id) + ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(rows) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, n);
    out += "\x1b\\";
    at += n;
    first = false;
  } while (at < data.size());
  return out;
}

std::string kitty_delete_image(int image_id) {
  return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(image_id) + "\x1b\\";
}

}  // namespace zenqaro
