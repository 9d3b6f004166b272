// The frames that pass between a client and a resident print-screen handler: the request, the
// answer that tells how it ended, and the answer to the vector query.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/print_screen/print_screen_request.h"

namespace zenqaro {

// ---- The request ---------------------------------------------------------------------------
//
// A request is one frame:
//   "ZQPS"  magic
//   1       format version
//   mode    one byte
//   width   two bytes, little-endian, 0..720
//   height  two bytes, little-endian, 0..350
//   text    25 x 80 bytes
//   dots    width x height colour numbers, two to a byte (high nibble first; an odd count ends
//           with a low nibble of 0)
// Nothing may follow. The frame's whole length is fixed by width and height, so a decoder knows
// at once whether what it got is complete.
inline constexpr size_t kRequestHeaderSize = 4 + 1 + 1 + 2 + 2;
inline constexpr size_t kMaxRequestSize =
    kRequestHeaderSize + PrintScreenRequest::kTextRows * PrintScreenRequest::kTextColumns +
    (PrintScreenRequest::kMaxWidth * PrintScreenRequest::kMaxHeight + 1) / 2;

std::string encode_request(const PrintScreenRequest& request);
// The request of a frame; nothing for a frame that is truncated, too long, of another format or
// with a screen larger than 720 x 350.
std::optional<PrintScreenRequest> decode_request(std::span<const uint8_t> frame);
// The whole frame's length told by its header (at least the header must be there); nothing when
// the header is not that of a request. Lets a reader know how much to wait for.
std::optional<size_t> request_frame_size(std::span<const uint8_t> header);

// ---- The answer ----------------------------------------------------------------------------

// The answer frame: "ZQPA", the outcome byte, the printer status byte.
std::string encode_answer(const PrintScreenResult& result);
std::optional<PrintScreenResult> decode_answer(std::span<const uint8_t> frame);
inline constexpr size_t kAnswerSize = 6;

// ---- The vector query ----------------------------------------------------------------------

// A far address of the PC: segment and offset.
struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool operator==(const FarAddress&) const = default;
};

// The print-screen vector as the vector query reads it: where it points, and the process id of
// the live handler that answered for it.
struct PrintScreenVector {
  FarAddress address;
  pid_t handler_pid = 0;
};

// The vector query: a frame of "ZQPV" that a live handler answers with "ZQPV", its far address
// (offset, segment) and its process id, each little-endian.
inline constexpr std::string_view kVectorQuery = "ZQPV";
inline constexpr size_t kVectorAnswerSize = 12;
std::string encode_vector_answer(FarAddress address, pid_t handler_pid);
// Nothing for a frame that is not a vector answer.
std::optional<PrintScreenVector> decode_vector_answer(std::span<const uint8_t> frame);

}  // namespace zenqaro
