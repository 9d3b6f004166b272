// Any byte stream through the printer viewer, read from a pipe as a print filter reads it: no
// crash, no hang, the stream arrives whole, and pages handed over one at a time, never more of
// them than the stream has bytes to eject them. The memory in use stays bounded whatever the
// stream holds: reading it holds at most twice its bytes (and one read), rendering a few pages
// beyond that, since a page is let go once it is handed over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZENQARO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENQARO_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef ZENQARO_SANITIZER_ALLOCATOR
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// The sanitizer runtime's own interface, for a compiler that ships no header of it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

#include "platform/machine/errors.h"
#include "prnview/printer_stream.h"
#include "prnview/stream_input.h"

namespace {

using namespace zenqaro::prnview;
using zenqaro::IoError;
using zenqaro::PsfFont;

const PsfFont& printer_font() {
  static const PsfFont font = [] {
    try {
      return PsfFont::load(kDefaultFontPath);
    } catch (const IoError&) {
      return PsfFont::blank();
    }
  }();
  return font;
}

// The heap a rendering may hold beyond what was in use before it: the page being drawn, the
// one just handed over, and room for the notes and the decoder's small buffers.
constexpr std::size_t kPageBytes =
    static_cast<std::size_t>(PaperGeometry::kWidth) * PaperGeometry::kHeight;
constexpr std::size_t kMostHeldBytes = 2 * kPageBytes + (4u << 20);

// The most a stream of `size` bytes may take once read from a pipe: twice its bytes and one
// read's room, and a little that the writer thread's run leaves with the C library.
std::size_t most_read_bytes(std::size_t size) { return 2 * size + (64u << 10) + (4u << 10); }

// The sanitizer's allocator counts its own blocks; the C library's counts them otherwise (the
// seeds' replay in the ordinary build).
#ifdef ZENQARO_SANITIZER_ALLOCATOR
std::size_t heap_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
std::size_t heap_in_use() { return mallinfo2().uordblks; }
#endif

// The input as prnview reads standard input: through a pipe, written in pieces of up to 7
// bytes by another thread, so that reads see a stream arriving piece by piece.
std::vector<std::uint8_t> through_a_pipe(const std::uint8_t* data, std::size_t size,
                                         std::size_t before) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
  std::thread writer([&] {
    for (std::size_t at = 0; at < size;) {
      const std::size_t piece = std::min<std::size_t>(size - at, 1 + at % 7);
      const ssize_t n = ::write(fds[1], data + at, piece);
      if (n <= 0) std::abort();
      at += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
  });
  std::vector<std::uint8_t> stream = zenqaro::prnview::read_stream_to_end(fds[0], "the pipe");
  writer.join();
  ::close(fds[0]);
  if (heap_in_use() > before + most_read_bytes(size)) std::abort();
  if (stream.size() != size || (size > 0 && std::memcmp(stream.data(), data, size) != 0)) {
    std::abort();
  }
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t pages = 0;
  printer_font();
  const std::size_t before = heap_in_use();
  const std::vector<std::uint8_t> stream = through_a_pipe(data, size, before);
  const std::size_t held = before + most_read_bytes(size) + kMostHeldBytes;
  const RenderSummary summary =
      render_printer_stream(stream, printer_font(), [&pages, held](PageBitmap&& page) {
        if (page.width() != PaperGeometry::kWidth || page.height() != PaperGeometry::kHeight) {
          std::abort();
        }
        if (heap_in_use() > held) std::abort();
        ++pages;
      });
  if (heap_in_use() > held) std::abort();
  if (pages != static_cast<std::size_t>(summary.pages)) std::abort();
  if (pages > size + 1) std::abort();
  if (summary.notes.size() > RenderSummary::kMaxNotes) std::abort();
  return 0;
}
