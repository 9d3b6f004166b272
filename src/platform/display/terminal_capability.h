// The terminal's string capabilities, as its terminfo description gives them.
#pragma once

namespace zenqaro {

// The terminal's string for the capability `name` ("cup", "csr", ...), or null when it has
// none: tigetstr gives null for a capability the description leaves out and (char*)-1 for a
// name that is no string capability. Needs the terminal's description loaded (ncurses'
// newterm).
const char* terminal_capability(const char* name);

}  // namespace zenqaro
