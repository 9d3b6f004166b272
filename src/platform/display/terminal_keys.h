// The terminal's keys as the PC's key bytes.
#pragma once

#include <vector>

namespace zenqaro {

// The PC key bytes for a terminal function key (an ncurses KEY_ code): 0 and the scan code, or
// one byte for Enter and Backspace; nothing for a key the PC keyboard does not have.
std::vector<int> pc_bytes_for_function_key(int key_code);

}  // namespace zenqaro
