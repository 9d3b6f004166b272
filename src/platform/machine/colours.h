// The PC's sixteen colours by the numbers its screens take them as. The text screen adds BLINK
// for a blinking character (colours 0-31); the graphics screens draw in the sixteen alone.
#pragma once

namespace zenqaro {

enum Colour : int {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  BROWN = 6,
  LIGHT_GREY = 7,
  DARK_GREY = 8,
  LIGHT_BLUE = 9,
  LIGHT_GREEN = 10,
  LIGHT_CYAN = 11,
  LIGHT_RED = 12,
  LIGHT_MAGENTA = 13,
  YELLOW = 14,
  WHITE = 15,
  BLINK = 16,  // added to a text colour: the character blinks
};

}  // namespace zenqaro
