/*
 * Turns print-screen requests, answers and vector answers into byte frames and back. Each decoder
 * checks length and magic before it reads the fields, and gives nothing for a frame that does not
 * fit. For a request, the length follows from the header alone, and decode_request uses the same
 * calculation as a reader waiting for the rest. Field offsets are written out by hand, so the
 * order of appends in an encoder and the offsets in its decoder must change together.
 */
#include "platform/print_screen/print_screen_wire.h"

#include <cstring>

namespace zenqaro {

namespace {

constexpr std::string_view kRequestMagic = "ZQPS";
constexpr std::string_view kAnswerMagic = "ZQPA";
constexpr uint8_t kFormatVersion = 1;
constexpr size_t kTextBytes =
    static_cast<size_t>(PrintScreenRequest::kTextRows) * PrintScreenRequest::kTextColumns;

// The caller must have checked that at + 1 lies inside the bytes; 80h followed by 02h reads as
// 640.
uint16_t read_u16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void append_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

bool starts_with(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Rounds up so that an odd last dot still gets a byte: 3 x 3 dots take 5 bytes.
size_t packed_dot_bytes(size_t width, size_t height) { return (width * height + 1) / 2; }

}  // namespace

// ---- The request ---------------------------------------------------------------------------

std::string encode_request(const PrintScreenRequest& request) {
  const size_t width = static_cast<size_t>(request.width());
  const size_t height = static_cast<size_t>(request.height());
  std::string out;
  out.reserve(kRequestHeaderSize + kTextBytes + packed_dot_bytes(width, height));
  out += kRequestMagic;
  out += static_cast<char>(kFormatVersion);
  out += static_cast<char>(request.video_mode());
  append_u16(out, static_cast<unsigned>(width));
  append_u16(out, static_cast<unsigned>(height));
  for (int row = 1; row <= PrintScreenRequest::kTextRows; ++row) out += request.text_row(row);
  // The dot waiting to become a high nibble, or -1 for none. It carries over from row to row, so
  // with an odd width the last dot of one row shares a byte with the first dot of the next.
  int pending = -1;
  for (int y = 0; y < request.height(); ++y) {
    for (int x = 0; x < request.width(); ++x) {
      const int dot = request.read_dot(x, y);
      if (pending < 0) {
        pending = dot;
      } else {
        out += static_cast<char>((pending << 4) | dot);
        pending = -1;
      }
    }
  }
  if (pending >= 0) out += static_cast<char>(pending << 4);
  return out;
}

std::optional<size_t> request_frame_size(std::span<const uint8_t> header) {
  // The length test comes first because the reads of bytes 4 to 9 depend on it.
  if (header.size() < kRequestHeaderSize || !starts_with(header, kRequestMagic) ||
      header[4] != kFormatVersion)
    return std::nullopt;
  const size_t width = read_u16(header, 6);
  const size_t height = read_u16(header, 8);
  if (width > PrintScreenRequest::kMaxWidth || height > PrintScreenRequest::kMaxHeight)
    return std::nullopt;
  // The largest screen, 720 x 350, gives 10 + 2000 + 126000 = 128010 bytes.
  return kRequestHeaderSize + kTextBytes + packed_dot_bytes(width, height);
}

std::optional<PrintScreenRequest> decode_request(std::span<const uint8_t> frame) {
  const std::optional<size_t> size = request_frame_size(frame);
  // The exact length makes the indexing below valid, and the size limits already checked mean that
  // for_graphics does not throw.
  if (!size || frame.size() != *size) return std::nullopt;
  const int width = read_u16(frame, 6);
  const int height = read_u16(frame, 8);
  PrintScreenRequest request = PrintScreenRequest::for_graphics(frame[5], width, height);
  size_t at = kRequestHeaderSize;
  for (int row = 1; row <= PrintScreenRequest::kTextRows; ++row) {
    request.set_text_row(row, std::string_view(reinterpret_cast<const char*>(frame.data() + at),
                                               PrintScreenRequest::kTextColumns));
    at += PrintScreenRequest::kTextColumns;
  }
  const size_t dots = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Dot i sits in byte i / 2, even ones in the high nibble: dot 5 is the low nibble of the third
  // byte. A width of 0 gives no dots, so the divisions by width are not reached.
  for (size_t i = 0; i < dots; ++i) {
    const uint8_t byte = frame[at + i / 2];
    const int colour = (i % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    request.set_dot(static_cast<int>(i % static_cast<size_t>(width)),
                    static_cast<int>(i / static_cast<size_t>(width)), colour);
  }
  // The padding nibble of an odd count must be 0: one screen has one frame.
  if (dots % 2 == 1 && (frame[frame.size() - 1] & 0x0F) != 0) return std::nullopt;
  return request;
}

// ---- The answer ----------------------------------------------------------------------------

std::string encode_answer(const PrintScreenResult& result) {
  std::string out(kAnswerMagic);
  out += static_cast<char>(result.outcome);
  out += static_cast<char>(result.printer_status);
  return out;
}

std::optional<PrintScreenResult> decode_answer(std::span<const uint8_t> frame) {
  if (frame.size() != kAnswerSize || !starts_with(frame, kAnswerMagic)) return std::nullopt;
  const auto outcome = static_cast<PrintScreenOutcome>(frame[4]);
  // An outcome byte that matches no case leaves the switch and the frame is rejected.
  switch (outcome) {
    case PrintScreenOutcome::dumped:
    case PrintScreenOutcome::printer_stopped:
    case PrintScreenOutcome::ignored_busy:
    case PrintScreenOutcome::text_printed:
    case PrintScreenOutcome::refused:
    case PrintScreenOutcome::no_answer:
      // The frame does not carry by_resident_handler; a decoded answer has it set to true,
      // whatever the encoded result held.
      return PrintScreenResult{outcome, frame[5], true};
  }
  return std::nullopt;
}

// ---- The vector query ----------------------------------------------------------------------

std::string encode_vector_answer(FarAddress address, pid_t handler_pid) {
  std::string out(kVectorQuery);
  append_u16(out, address.offset);
  append_u16(out, address.segment);
  const auto pid = static_cast<uint32_t>(handler_pid);
  // Low half first, so the two halves form one little-endian 32-bit number: 70000 goes out as
  // 4464, then 1.
  append_u16(out, pid & 0xFFFF);
  append_u16(out, pid >> 16);
  return out;
}

std::optional<PrintScreenVector> decode_vector_answer(std::span<const uint8_t> frame) {
  if (frame.size() != kVectorAnswerSize || !starts_with(frame, kVectorQuery)) return std::nullopt;
  const uint32_t pid = read_u16(frame, 8) | (static_cast<uint32_t>(read_u16(frame, 10)) << 16);
  // The offset comes before the segment in the frame but after it in FarAddress, hence 6 before 4.
  return PrintScreenVector{FarAddress{read_u16(frame, 6), read_u16(frame, 4)}, static_cast<pid_t>(pid)};
}

}  // namespace zenqaro
