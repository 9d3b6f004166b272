// Reading the printer stream to be rendered: a captured file, or standard input when prnview is
// a stage of a print pipeline. A pipe delivers the stream in pieces as the program writes it
// (a report section by section); it is read to its end, and the stream is what arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zenqaro::prnview {

// No printer capture comes near this; a larger input is refused rather than held in memory.
inline constexpr std::size_t kMaxStreamSize = std::size_t{256} << 20;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole file; InputError when it cannot be read or is larger than kMaxStreamSize.
std::vector<std::uint8_t> read_stream_file(const std::string& path);
// Everything the descriptor delivers up to its end, `name` naming it in errors. The buffer
// grows with what arrives: it holds at most twice the stream (and never more than
// kMaxStreamSize plus one read), whatever pieces the stream arrives in.
std::vector<std::uint8_t> read_stream_to_end(int fd, const std::string& name);

}  // namespace zenqaro::prnview
