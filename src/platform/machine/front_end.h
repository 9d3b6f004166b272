// A front end shows the TextScreen to the user and delivers key bytes. Extended keys arrive as
// a zero byte followed by a second byte (F1 = 0 then ';'); Enter is 13.
#pragma once

#include <optional>
#include <string>

#include "platform/machine/text_screen.h"

namespace zenqaro {

class GraphicsScreen;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the screen and waits for one key byte. Throws ProgramBreak on CTRL-BREAK or when
  // the input has ended.
  virtual int wait_byte(const TextScreen& screen) = 0;
  // The next key byte of a typed line that has begun: a headless front end shows the screen
  // once a reply, not after every echoed character.
  virtual int next_line_byte(const TextScreen& screen) { return wait_byte(screen); }
  // A key byte if one is waiting, without waiting.
  virtual std::optional<int> poll_byte(const TextScreen& screen) = 0;
  // Shows the current screen (at the end of the run, and for the bell).
  virtual void show(const TextScreen& screen) = 0;
  // Hands the terminal to another program (the shell) and takes it back.
  virtual void suspend() {}
  virtual void resume() {}
  // Line reads: a headless front end reads a line up to LF as one piece.
  virtual bool line_mode() const { return false; }
  // A typed line is awaited, from its first key to RETURN (Keyboard::read_typed_line), or no
  // longer: a front end that tells in a notice what the program waits for says so.
  virtual void set_line_awaited(bool /*awaited*/) {}
  // Shows a graphics screen in place of the text screen at every wait for a key until it is
  // called with nullptr, which brings the text screen back. The screen must stay alive while
  // it is shown. Each call with a screen begins a new showing of it.
  virtual void show_graphics(const GraphicsScreen* screen) { graphics_ = screen; }
  const GraphicsScreen* shown_graphics() const { return graphics_; }
  // While a graphics screen is shown: a line that says what the program is busy with while it
  // reads no key (a printer command has the wheel), shown at once; an empty one takes it away.
  // (Over the text screen the program writes such a line on the screen itself.)
  virtual void show_busy_line(const std::string& text) { (void)text; }

 protected:
  const GraphicsScreen* graphics_ = nullptr;
};

}  // namespace zenqaro
