/*
 * The correction menu is drawn here, its keys are sorted into three outcomes, and the waiting
 * notice is shown once the data is accepted. The caller shows the menu, reads a key, passes its
 * value to correction_for and acts on the answer. The numbers in the menu text, the cases in
 * correction_for and the steps run by the caller must agree, so a new item has to be added in all
 * three.
 */
#include "entry/correction_menu.h"

#include <string>
#include <string_view>

#include "entry/entry_screen.h"

namespace zenqaro {

namespace {

constexpr int kMenuWindowBottom = 25;
constexpr int kMenuOrColour = LIGHT_MAGENTA;
constexpr int kComputingColour = LIGHT_RED + BLINK;

constexpr std::string_view kMenuLines[] = {
    "        <RETURN> if no changes are required.",
    "",
    "Type (1) if you want to change the question.",
    "Type (2) if you want to change the date.",
    "Type (3) if you want to change the time, a.m. or p.m., or time zone.",
    "Type (6) if you want to change the longitude.",
    "Type (7) if you want to change the latitude.",
    "Type (8) if you want to change the house system.",
    "",
};

}  // namespace

Correction correction_for(int key_value) {
  switch (key_value) {
    case 1: case 2: case 3: case 6: case 7: case 8: return Correction::kRedoSteps;
    case 4: case 5: return Correction::kNoSuchItem;
    // Anything unlisted accepts the data, 0 and 9 included, so a stray key ends the dialog instead
    // of beeping.
    default: return Correction::kAccept;
  }
}

void show_correction_menu(TextScreen& screen) {
  screen.set_window(kHelpWindowTop, kMenuWindowBottom);
  screen.clear_window();
  screen.set_colour(kDetailColour);
  screen.write("DETAIL:");
  screen.set_colour(kHelpColour);
  screen.write(" Type the number of any entry you wish to change");
  screen.set_colour(kMenuOrColour);
  // The earlier pieces use write to stay on one row; this one ends the row, and its sentence
  // continues in the first of kMenuLines.
  screen.write_line(" OR ");
  screen.set_colour(kHelpColour);
  for (std::string_view line : kMenuLines) screen.write_line(line);
}

void show_computing_notice(TextScreen& screen) {
  for (int row : {14, 15}) {
    screen.locate(row, 1);
    screen.write(std::string(TextScreen::kColumns, ' '));
  }
  screen.set_colour(kComputingColour);
  screen.clear_window();
  screen.locate(13, 14);
  screen.write_line("I am computing your horoscope. Please wait a second.");
}

}  // namespace zenqaro
