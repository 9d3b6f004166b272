// While a printer command has a print-out, taking it at its own pace or not at all, the program
// reads no key: a line tells the user what it is doing and how to break off.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine/machine.h"

namespace zenqaro {

// "Printing <what> - Ctrl-C breaks off and ends Zenqaro.", shown from its making until it is
// taken away (or destroyed): on the text screen on a row of its own in yellow, the cursor and
// the colour staying where they were; while a graphics screen is shown, as the front end's busy
// line. The front end shows it at once: the command may keep the program from any wait.
class PrintingNotice {
 public:
  static std::string text(std::string_view what);

  // `what` is what is printed ("the horary data", "the chartwheel"); `text_row` is the row of
  // the text screen it stands on when no graphics screen is shown.
  PrintingNotice(Machine& machine, std::string_view what, int text_row);
  ~PrintingNotice();
  PrintingNotice(const PrintingNotice&) = delete;
  PrintingNotice& operator=(const PrintingNotice&) = delete;

  // Takes the line away; on the text screen it is blanked unless the screen has moved it on
  // meanwhile (the row no longer holds the notice alone).
  void take_away();

 private:
  Machine& machine_;
  std::string text_;
  int text_row_;
  bool over_graphics_;
  bool shown_ = false;
};

}  // namespace zenqaro
