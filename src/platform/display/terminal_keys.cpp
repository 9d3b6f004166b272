/*
 * Turns one ncurses key code into PC key bytes by ranges and a fixed table, keeping no state; a
 * code it does not know gives an empty vector.
 */
#include "platform/display/terminal_keys.h"

// Defined before curses.h is included, because that header reads it as it is included.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace zenqaro {

std::vector<int> pc_bytes_for_function_key(int key_code) {
  // These scan codes run on from ';' (59), so F3 gives 0 and 61.
  if (key_code >= KEY_F(1) && key_code <= KEY_F(10)) return {0, ';' + (key_code - KEY_F(1))};
  if (key_code == KEY_F(11)) return {0, 133};
  if (key_code == KEY_F(12)) return {0, 134};
  // Shifted F1-F10, as terminals report them (F13-F22).
  if (key_code >= KEY_F(13) && key_code <= KEY_F(22)) return {0, 'T' + (key_code - KEY_F(13))};
  switch (key_code) {
    case KEY_UP: return {0, 'H'};
    case KEY_DOWN: return {0, 'P'};
    case KEY_LEFT: return {0, 'K'};
    case KEY_RIGHT: return {0, 'M'};
    case KEY_HOME: return {0, 'G'};
    case KEY_END: return {0, 'O'};
    case KEY_PPAGE: return {0, 'I'};
    case KEY_NPAGE: return {0, 'Q'};
    case KEY_IC: return {0, 'R'};
    case KEY_DC: return {0, 'S'};
    case KEY_BTAB: return {0, 15};
    case KEY_B2: return {0, 'L'};  // the keypad's centre key
    case KEY_ENTER: return {13};
    case KEY_BACKSPACE: return {8};
    default: return {};
  }
}

}  // namespace zenqaro
