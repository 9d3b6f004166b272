// The console's reply rules on any typed line: one field or "Redo from start", never more text
// than was typed, and a numeric reply only where the line holds one number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/machine/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const auto field = zenqaro::single_field(reply);
  if (field) {
    if (field->size() > reply.size()) std::abort();
    if (reply.find('"') == std::string::npos) {
      // Without quotes the field is the reply without its blanks around, and holds no comma.
      if (field->find(',') != std::string::npos) std::abort();
      const size_t first = reply.find_first_not_of(' ');
      const std::string trimmed =
          first == std::string::npos ? std::string() : reply.substr(first, reply.find_last_not_of(' ') - first + 1);
      if (*field != trimmed) std::abort();
    }
  } else if (reply.find(',') == std::string::npos && reply.find('"') == std::string::npos) {
    std::abort();  // only a comma or a quote can make a reply more than one field
  }
  const auto number = zenqaro::numeric_reply(reply);
  if (number) {
    if (!field) std::abort();
    if (std::isnan(*number) || std::isinf(*number)) std::abort();
  }
  return 0;
}
