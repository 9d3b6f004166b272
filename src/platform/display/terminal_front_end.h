// The terminal front end: mirrors the TextScreen onto the real terminal (ncursesw) and reads
// keys from it as the PC's keyboard would deliver them.
//
// - The 80x25 screen stands at the terminal's top left in the PC's 16 colours on black; colours
//   16-31 blink; the bright colours 8-15 are the terminal's bright colours when it has 16, else
//   the bold form of the dark ones. Cell bytes are shown as the PC's characters (box lines, the
//   degree sign, ...). The cursor stands at the screen's cursor.
// - The terminal is redrawn only when the screen changed (or the cursor moved), at every wait
//   for a key and at show(); a bell rung on the screen rings the terminal's bell.
// - Keys: Enter 13, Backspace 8, Esc 27; F1-F10 as 0 and ';' to 'D', the arrows, Home, End,
//   PgUp, PgDn, Ins and Del as 0 and the PC's scan code ('H', 'P', 'K', 'M', 'G', 'O', 'I', 'Q',
//   'R', 'S'). Ctrl-C is CTRL-BREAK: it throws ProgramBreak.
// - The terminal is given back as it was on every way out: the destructor, and every signal
//   that ends the program (signal_rescue.h), whose handlers restore it and then let the signal
//   end the program.
// - A terminal that cannot place the cursor (TERM=dumb) is refused with a message.
// - A terminal smaller than 80x25 is asked to grow to 80x25 where it allows it (the xterm
//   window-size request, not inside tmux or screen) and is given back its size at the end, on
//   every way out, when it still has the size asked for. One of 80 columns and 23 or 24 rows
//   shows a window of the screen's rows that follows the cursor and what is written
//   (shown_rows.h), the edge row next to hidden rows of text marked in its last column in
//   reverse video (a blank there as an arrow). Until a terminal is large enough for that it
//   shows a message asking to enlarge it and waits.
// - After every change of size the scroll region covers the whole terminal again and the
//   screen is drawn afresh, before anything (a picture too) is drawn at the new size.
// - While a graphics screen is shown (show_graphics), each wait saves its drawing as a PNG file
//   in the screens folder when it is new or has changed, and the terminal shows one line that
//   tells, under the screens' naming, where it is (the chartwheel's: "Chartwheel saved as
//   ./wheel-0001.png - press a key") or why it could not be saved; while a typed line is
//   awaited it says so in the naming's words ("... - type the question, then RETURN"). While a
//   line is typed over the graphics, the line is echoed below the notice (and the drawing is saved again at the
//   next wait for a key, not at every key typed). The text screen is drawn again when the
//   graphics screen is left.
// - With live displays (TerminalGraphicsShow) the graphics screen is shown inline or in a
//   window in place of that notice; the file and its notice serve when neither can.
// - A busy line (show_busy_line: a printer command has the wheel) is shown at once: on the
//   third line under the file's notice, which leaves out what the user is to do meanwhile
//   ("Chartwheel saved as ./wheel-0002.png"); on the last line under an inline picture; under
//   a window's notice.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_choice.h"
#include "platform/display/screen_naming.h"
#include "platform/machine/front_end.h"

namespace zenqaro {

class TerminalFrontEnd : public FrontEnd {
 public:
  // Takes over the terminal on standard input and output; throws std::runtime_error when the
  // terminal cannot be used (no terminal, or a TERM the system does not know). Graphics
  // screens are saved in `screens_folder`, shown as `display` chooses and named as `naming`
  // says.
  explicit TerminalFrontEnd(std::string screens_folder = ".",
                            LiveDisplaySettings display = LiveDisplaySettings::file_only(),
                            ScreenNaming naming = {});
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  int wait_byte(const TextScreen& screen) override;
  int next_line_byte(const TextScreen& screen) override;
  void show_graphics(const GraphicsScreen* screen) override;
  void set_line_awaited(bool awaited) override;
  void show_busy_line(const std::string& text) override;
  std::optional<int> poll_byte(const TextScreen& screen) override;
  void show(const TextScreen& screen) override;
  // Gives the terminal back for the shell, and takes it again with a full redraw.
  void suspend() override;
  void resume() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The message shown while the terminal is too small for the 80x25 screen.
std::string terminal_too_small_message(int columns, int rows);

}  // namespace zenqaro
