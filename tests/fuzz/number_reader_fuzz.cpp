// The number reader on any text: it never reads past its input, never gives a value that is
// not a number, reads its own prefix the same way, and reads back what the free form writes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/machine/number_text.h"

using zenqaro::NumberRead;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const NumberRead r = zenqaro::read_number_prefix(text);
  if (r.length > text.size()) std::abort();
  if (std::isnan(r.value) || std::isinf(r.value)) std::abort();
  if (!r.found && (r.value != 0 || r.length != 0)) std::abort();
  if (r.found) {
    const NumberRead again = zenqaro::read_number_prefix(text.substr(0, r.length));
    if (!again.found || again.value != r.value || again.length != r.length) std::abort();

    // What the free form writes, the reader reads back (to the 15 digits written).
    const std::string written = zenqaro::free_form_number(r.value);
    const double back = zenqaro::read_number(written);
    if (std::fabs(back - r.value) > 1e-14 * std::fabs(r.value) + 1e-300) std::abort();

    for (std::string_view picture : {"##.##", "###.##", "##", "##.#"}) {
      const std::string shown = zenqaro::picture_number(picture, r.value);
      if (shown.size() < picture.size()) std::abort();
      if (shown.size() > picture.size() && shown[0] != '%') std::abort();
    }
  }
  return 0;
}
