// The correction menu that ends the dialog: any field can be typed again until the user
// accepts the data, and the screen that tells the user the chart is being computed.
#pragma once

#include "platform/machine/text_screen.h"

namespace zenqaro {

// What a key of the correction menu asks for.
enum class Correction {
  kAccept,      // RETURN, 9, or any key that is not a digit
  kNoSuchItem,  // 4 and 5: the zone and A.M./P.M. are changed with the time (3)
  kRedoSteps,   // 1, 2, 3, 6, 7, 8: the steps of that entry
};
Correction correction_for(int key_value);

// Clears the help window (rows 12-25) and lists the menu's choices.
void show_correction_menu(TextScreen& screen);
// The screen left while the chart is computed.
void show_computing_notice(TextScreen& screen);

}  // namespace zenqaro
