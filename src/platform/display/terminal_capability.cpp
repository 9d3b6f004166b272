/*
 * Wraps ncurses' tigetstr so that callers have one failure value to test, null, not two.
 */
#include "platform/display/terminal_capability.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace zenqaro {

const char* terminal_capability(const char* name) {
  const char* s = tigetstr(name);
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

}  // namespace zenqaro
