// Failures name the chart state's modes by the program's numbers and letters for them.
#pragma once

#include <ostream>

#include "control/chart_state.h"

namespace zenqaro {

inline std::ostream& operator<<(std::ostream& os, AdapterMode mode) {
  return os << "adapter " << static_cast<int>(mode);
}
inline std::ostream& operator<<(std::ostream& os, OutputDevice device) {
  return os << "device " << static_cast<int>(device);
}
inline std::ostream& operator<<(std::ostream& os, OutputRoute route) {
  return route == OutputRoute::kNone ? os << "no route" : os << "route " << static_cast<char>(route);
}
inline std::ostream& operator<<(std::ostream& os, HouseSystem system) {
  return system == HouseSystem::kNone ? os << "no house system"
                                      : os << "house system " << letter_of(system);
}

}  // namespace zenqaro
