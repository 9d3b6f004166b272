/*
 * Tabs and numbers reach any channel through its virtual write(), while ByteChannel counts columns
 * to break lines and drops output once close() has released its sink.
 */
#include "platform/devices/output_channel.h"

#include "platform/machine/number_text.h"

namespace zenqaro {

void OutputChannel::tab(int n) {
  if (n < 1) n = 1;  // there is no column before the first
  if (column() > n) end_line();
  const int c = column();
  if (c < n) write(std::string(static_cast<size_t>(n - c), ' '));
}

void OutputChannel::write_number(double value) { write(free_form_number(value)); }

void OutputChannel::write_picture(std::string_view picture, double value) {
  write(picture_number(picture, value));
}

ByteChannel::~ByteChannel() {
  try {
    close();
  } catch (...) {
    // Closing at the end of a failed route: the failure has been reported already.
  }
}

void ByteChannel::write(std::string_view text) {
  if (!sink_) return;
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32) {
      // With width 80, the 80th character leaves column_ at 81 and the break waits for an 81st, so
      // an exactly full line gets none.
      if (width_ > 0 && column_ > width_) {
        out += "\r\n";
        column_ = 1;
      }
      out += c;
      ++column_;
    } else {
      out += c;
      if (b == 13) column_ = 1;
    }
  }
  sink_->write(out);
}

void ByteChannel::end_line() {
  if (!sink_) return;
  sink_->write("\r\n");
  column_ = 1;
}

void ByteChannel::close() {
  if (!sink_) return;
  // sink_ is emptied first, so a close that throws is not tried again by the destructor.
  auto sink = std::move(sink_);
  sink->close();
}

}  // namespace zenqaro
