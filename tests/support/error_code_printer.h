// Failures name an error code by its number in the message table.
#pragma once

#include <ostream>

#include "platform/machine/errors.h"

namespace zenqaro {

inline void PrintTo(ErrorCode code, std::ostream* os) { *os << static_cast<int>(code); }

}  // namespace zenqaro
