// Any byte stream through the printer viewer: no crash, no hang, and pages handed over one at
// a time, never more of them than the stream has bytes to eject them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "prnview/bitmap_font.h"
#include "prnview/printer_stream.h"

namespace {

using namespace zenqaro::prnview;

const BitmapFont& printer_font() {
  static const BitmapFont font = [] {
    try {
      return BitmapFont::load(kDefaultFontPath);
    } catch (const FontError&) {
      return BitmapFont::blank();
    }
  }();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t pages = 0;
  const RenderSummary summary =
      render_printer_stream(std::span<const std::uint8_t>(data, size), printer_font(),
                            [&pages](PageBitmap&& page) {
                              if (page.width() != PaperGeometry::kWidth ||
                                  page.height() != PaperGeometry::kHeight) {
                                std::abort();
                              }
                              ++pages;
                            });
  if (pages != static_cast<std::size_t>(summary.pages)) std::abort();
  if (pages > size + 1) std::abort();
  if (summary.notes.size() > RenderSummary::kMaxNotes) std::abort();
  return 0;
}
