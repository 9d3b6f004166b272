// Any byte stream through the printer viewer: no crash, no hang, and pages handed over one at
// a time, never more of them than the stream has bytes to eject them. The memory in use stays
// bounded by a few pages whatever the stream holds: a page is let go once it is handed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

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

// The sanitizer's allocator counts its own blocks; the C library's counts them otherwise (the
// seeds' replay in the ordinary build).
#ifdef ZENQARO_SANITIZER_ALLOCATOR
std::size_t heap_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
std::size_t heap_in_use() { return mallinfo2().uordblks; }
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t pages = 0;
  printer_font();
  const std::size_t before = heap_in_use();
  const RenderSummary summary =
      render_printer_stream(std::span<const std::uint8_t>(data, size), printer_font(),
                            [&pages, before](PageBitmap&& page) {
                              if (page.width() != PaperGeometry::kWidth ||
                                  page.height() != PaperGeometry::kHeight) {
                                std::abort();
                              }
                              if (heap_in_use() > before + kMostHeldBytes) std::abort();
                              ++pages;
                            });
  if (heap_in_use() > before + kMostHeldBytes) std::abort();
  if (pages != static_cast<std::size_t>(summary.pages)) std::abort();
  if (pages > size + 1) std::abort();
  if (summary.notes.size() > RenderSummary::kMaxNotes) std::abort();
  return 0;
}
