// The print-screen request decoder on any bytes: it never reads past its input, and what it
// accepts is exactly the frame its encoder writes for the request it decoded. Each input is
// tried as it is, and with a blank text screen put after its first ten bytes, so that short
// inputs reach the screen's dots too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/print_screen/print_screen_wire.h"

namespace {

void check(std::span<const uint8_t> frame) {
  const auto size = zenqaro::request_frame_size(frame);
  const auto request = zenqaro::decode_request(frame);
  if (!request) return;
  if (!size || *size != frame.size()) std::abort();
  const std::string again = zenqaro::encode_request(*request);
  if (again.size() != frame.size() ||
      again.compare(0, again.size(), reinterpret_cast<const char*>(frame.data()), frame.size()) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(std::span<const uint8_t>(data, size));
  if (size >= zenqaro::kRequestHeaderSize) {
    std::string frame(reinterpret_cast<const char*>(data), zenqaro::kRequestHeaderSize);
    frame.append(static_cast<size_t>(zenqaro::PrintScreenRequest::kTextRows) *
                     zenqaro::PrintScreenRequest::kTextColumns,
                 ' ');
    frame.append(reinterpret_cast<const char*>(data) + zenqaro::kRequestHeaderSize,
                 size - zenqaro::kRequestHeaderSize);
    check(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
  }
  return 0;
}
