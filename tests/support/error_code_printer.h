// Failures name an error code by its number in the message table.
#pragma once

#include <ostream>

#include "platform/machine/errors.h"

namespace zenqaro {

inline std::ostream& operator<<(std::ostream& os, ErrorCode code) {
  return os << static_cast<int>(code);
}

}  // namespace zenqaro
