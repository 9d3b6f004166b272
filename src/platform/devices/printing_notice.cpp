/*
 * Shows a one-line notice through the front end's busy line or the text screen, and withdraws it
 * the same way, the choice being made once at construction.
 */
#include "platform/devices/printing_notice.h"

#include "platform/machine/colours.h"

namespace zenqaro {

std::string PrintingNotice::text(std::string_view what) {
  return "Printing " + std::string(what) + " - Ctrl-C breaks off and ends Zenqaro.";
}

PrintingNotice::PrintingNotice(Machine& machine, std::string_view what, int text_row)
    : machine_(machine), text_(text(what)), text_row_(text_row),
      over_graphics_(machine.front_end.shown_graphics() != nullptr) {
  if (over_graphics_) {
    machine_.front_end.show_busy_line(text_);
  } else {
    machine_.screen.write_aside(text_row_, YELLOW, text_);
    machine_.front_end.show(machine_.screen);
  }
  shown_ = true;
}

PrintingNotice::~PrintingNotice() { take_away(); }

void PrintingNotice::take_away() {
  if (!shown_) return;
  // Lowered first, so the destructor does nothing after an explicit call.
  shown_ = false;
  if (over_graphics_) {
    machine_.front_end.show_busy_line({});
    return;
  }
  const std::string row = machine_.screen.row_text(text_row_);
  // The row must begin with the notice and hold only blanks after it; otherwise other text stands
  // there and stays.
  if (row.rfind(text_, 0) == 0 && row.find_first_not_of(' ', text_.size()) == std::string::npos)
    machine_.screen.write_aside(text_row_, YELLOW, std::string(text_.size(), ' '));
}

}  // namespace zenqaro
