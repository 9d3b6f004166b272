// The headless front end: keys and lines from a stream, screens written as text to another.
// Tests use it with string streams; the program uses it when standard input is not a terminal.
//
// Input: one byte is one key (Enter is CR or LF; an extended key is a NUL byte and its second
// byte, e.g. NUL ';' for F1), except that a UTF-8 character is one key: its PC byte, or "?"
// for a character the PC's set does not hold; a byte that is not UTF-8 is a PC byte itself. A typed line runs up to LF, a CR before it is dropped. Byte 3
// (Ctrl-C) and the end of the input are CTRL-BREAK: ProgramBreak is thrown. Polling for a key
// takes the next byte at once (scripted keys are always waiting).
//
// Output: whenever the program waits for a key and the screen has changed since it was last
// written, and once more at show() (the end of the run), the screen is written as
//   a line of "+", 80 "-" and "+",
//   then the 25 rows of the screen, each with its trailing blanks removed and ended by LF.
// Characters are written in UTF-8 as the terminal shows them (code page 437: byte 0x82 is "é",
// byte 0xC4 the box line "─"); colours and the cursor are not written.
//
// While a graphics screen is shown (show_graphics), each wait saves its drawing as a PNG file
// in the screens folder when it is new or has changed (GraphicsFileShow), and writes in place
// of the text screen the same "+---+" line and then one line telling where the file is or why
// it could not be saved, under the screens' naming (screen_naming.h); the chartwheel's say
//   Chartwheel saved as ./wheel-0001.png - press a key
//   Chartwheel not saved (cannot create /x/wheel-0001.png: Permission denied) - press a key
// and, while a typed line is awaited (the wheel's question),
//   Chartwheel saved as ./wheel-0001.png - type the question, then RETURN
// While a printer command has the wheel (FrontEnd::show_busy_line), the "+---+" line and the
// busy line are written at once:
//   Printing the chartwheel - Ctrl-C breaks off and ends Zenqaro.
// and the notice is written again at the next wait.
// When the text screen comes back it is written again at the next wait.
#pragma once

#include <deque>
#include <istream>
#include <ostream>

#include "platform/display/graphics_file_show.h"
#include "platform/machine/front_end.h"

namespace zenqaro {

class StreamFrontEnd : public FrontEnd {
 public:
  // `screens` may be null: then nothing is written. Graphics screens are saved in
  // `screens_folder` and named as `naming` says.
  StreamFrontEnd(std::istream& keys, std::ostream* screens, std::string screens_folder = ".",
                 ScreenNaming naming = {})
      : keys_(keys), screens_(screens), graphics_files_(std::move(screens_folder), std::move(naming)) {}
  int wait_byte(const TextScreen& screen) override;
  int next_line_byte(const TextScreen& screen) override;
  std::optional<int> poll_byte(const TextScreen& screen) override;
  void show(const TextScreen& screen) override;
  bool line_mode() const override { return true; }
  void set_line_awaited(bool awaited) override { graphics_files_.set_line_awaited(awaited); }
  void show_graphics(const GraphicsScreen* screen) override;
  // While a graphics screen is shown, a busy line is written at once as a screen of its own:
  // the "+---+" line and the busy line.
  void show_busy_line(const std::string& text) override;

 private:
  void show_graphics_notice();
  std::istream& keys_;
  std::ostream* screens_;
  uint64_t shown_revision_ = ~uint64_t{0};
  GraphicsFileShow graphics_files_;
  std::deque<int> pending_;  // bytes read ahead that were not part of a character
  bool after_nul_ = false;   // the next byte is the second byte of an extended key
  bool after_busy_line_ = false;  // the notice is written again at the next wait
  int next_raw_byte();
};

}  // namespace zenqaro
