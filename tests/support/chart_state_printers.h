// Failures name the chart state's modes by their numbers and letters.
#pragma once

#include <ostream>

#include "control/chart_state.h"

namespace zenqaro {

inline std::ostream& operator<<(std::ostream& os, AdapterMode mode) {
  return os << "adapter " << static_cast<int>(mode);
}
inline std::ostream& operator<<(std::ostream& os, HouseSystem system) {
  return system == HouseSystem::kNone ? os << "no house system"
                                      : os << "house system " << letter_of(system);
}

}  // namespace zenqaro
