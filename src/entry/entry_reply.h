// The dialog's typed replies, each kept on its own row: the console's rules for one field and
// for a number, with the typed characters echoed within the rest of the row.
#pragma once

#include <string>

#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// Echoes a typed reply from the cursor (where the line begins) to the end of its row. A reply
// longer than the room left shows its last characters, the row scrolling to the left as it is
// typed, and never runs on to the rows below; a reply that fits is written exactly as the
// console writes it.
class RowEcho final : public LineEcho {
 public:
  explicit RowEcho(TextScreen& screen) : screen_(screen) {}
  void begin() override;
  void echo(char ch) override;
  void erase_last() override;

 private:
  size_t room() const;
  void show_tail();
  TextScreen& screen_;
  int row_ = 0, column_ = 0;
  std::string text_;
};

// Writes "? " and reads one field (Keyboard::read_field's rules: blanks around it dropped,
// quotes removed, "Redo from start" for more than one field), echoed on its row.
std::string read_reply_on_row(Keyboard& keys);
// The same for a number (Keyboard::read_number's rules: an empty reply is 0, anything that is
// not one number is redone).
double read_number_on_row(Keyboard& keys);

}  // namespace zenqaro
