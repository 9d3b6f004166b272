// The keyboard of the stand-in PC: single keys without echo, typed lines after "? " with echo,
// and the console's reply rules for one field and for numbers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/machine/front_end.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// Where the characters of a typed line are echoed: the text screen, or text cells over a
// graphics screen.
class LineEcho {
 public:
  // A new line begins at the cursor, after its prompt.
  virtual void begin() {}
  virtual void echo(char ch) = 0;
  virtual void erase_last() = 0;

 protected:
  ~LineEcho() = default;
};

// The echo on any screen that writes text at its cursor and takes back its last character.
template <class Screen>
class ScreenEcho final : public LineEcho {
 public:
  explicit ScreenEcho(Screen& screen) : screen_(screen) {}
  void echo(char ch) override { screen_.write(std::string(1, ch)); }
  void erase_last() override { screen_.backspace(); }

 private:
  Screen& screen_;
};

// The second byte of the key code that stands for SHIFT-PrtSc (after a zero). It is F12's: a
// terminal that cannot deliver SHIFT-PrtSc gives it for F12, a window gives it for PrtSc.
inline constexpr int kPrintScreenSecondByte = 134;

class Keyboard {
 public:
  Keyboard(TextScreen& screen, FrontEnd& front_end) : screen_(screen), front_(front_end) {}

  // One key byte without echo (an extended key gives 0, then its second byte).
  int read_byte();
  // One key without echo, as its text: one character, or two for an extended key.
  std::string read_key();
  // One key without echo and its numeric value: a digit key gives its digit, any other key 0.
  int read_key_value();
  // A key if one is waiting (extended keys as two characters), without waiting.
  std::optional<std::string> poll_key();
  // Sounds the bell, then waits for one key; the key is discarded.
  void wait_for_key() {
    screen_.bell();
    read_key();
  }

  // Writes "? " and reads one typed line with echo (on the text screen at the cursor, or by
  // `echo`), ended by RETURN; the line is ended on the screen afterwards. The text is returned
  // as typed.
  std::string read_line();
  std::string read_line(LineEcho& echo);
  // The keys of one typed line up to RETURN, echoed (the prompt and the line end are the
  // caller's): Backspace removes the last character, extended keys and control bytes are
  // dropped; a headless front end gives the whole line up to LF, a CR before it dropped.
  std::string read_typed_line(LineEcho& echo);
  // A typed reply of one field: blanks around it dropped, double quotes around it removed;
  // a comma outside double quotes makes the console write "Redo from start" and ask again.
  std::string read_field();
  std::string read_field(LineEcho& echo);
  // A typed numeric reply: an empty reply reads 0; anything that is not one number gives
  // "Redo from start" and the question is asked again.
  double read_number();
  double read_number(LineEcho& echo);

  // SHIFT-PrtSc is no key: the PC's print-screen service answers it, and the program never
  // sees it. Where a terminal cannot deliver SHIFT-PrtSc, F12 (a zero, then 134) stands for it.
  // Without a handler the key reaches the program as any other extended key.
  void set_print_screen_handler(std::function<void()> handler) {
    print_screen_ = std::move(handler);
  }

  TextScreen& screen() { return screen_; }
  FrontEnd& front_end() { return front_; }

 private:
  void redo_from_start();
  // The second byte of an extended key whose first byte was returned already.
  int second_byte();
  // Runs the print-screen handler when `second`, an extended key's second byte, is SHIFT-PrtSc
  // and there is a handler; true when it ran, and the key is spent.
  bool took_print_screen(int second);
  TextScreen& screen_;
  FrontEnd& front_;
  std::function<void()> print_screen_;
  std::optional<int> pending_;
};

// Splits a reply by the console's rules: returns the single field, or nothing when the reply
// holds more than one field (a comma outside double quotes) or a bad quote.
std::optional<std::string> single_field(const std::string& reply);
// A reply that is exactly one number (blanks allowed); an empty reply is 0.
std::optional<double> numeric_reply(const std::string& reply);

}  // namespace zenqaro
