// Showing a graphics screen as a file, for front ends that cannot draw it: each drawing is
// saved once as a PNG in the screens folder (again when it changed), under the screens' naming,
// and a one-line notice tells the user where it is while the program waits for a key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/screen_naming.h"

namespace zenqaro {

class GraphicsScreen;

class GraphicsFileShow {
 public:
  GraphicsFileShow(std::string folder, ScreenNaming naming)
      : folder_(std::move(folder)), naming_(std::move(naming)) {}

  // Begins showing a screen (nullptr: none). A new showing saves its drawing afresh.
  void start(const GraphicsScreen* screen);
  const GraphicsScreen* screen() const { return screen_; }
  // Saves the drawing when this showing has not saved it yet or it changed since; returns true
  // when it tried (and so the notice is new). A failed save is not tried again until the
  // drawing changes; its notice tells the reason.
  bool refresh();
  // Where the last save put the file, or why it could not: "<title> saved as <path>" or
  // "<title> not saved (<why>)" (the chartwheel's: "Chartwheel saved as ./wheel-0001.png").
  const std::string& status() const { return status_; }
  // A typed line is awaited (from its first key to RETURN), or a key.
  void set_line_awaited(bool awaited) { line_awaited_ = awaited; }
  bool line_awaited() const { return line_awaited_; }
  // What the user is to do, in the naming's words: "press a key", or while a line is awaited
  // "type the reply, then RETURN" (the chartwheel's: "type the question, then RETURN").
  const std::string& waiting_words() const { return line_awaited_ ? naming_.line_wait : naming_.key_wait; }
  // The status and what the program waits for: "... - press a key".
  std::string notice() const { return status_ + " - " + waiting_words(); }
  const ScreenNaming& naming() const { return naming_; }

 private:
  std::string folder_;
  ScreenNaming naming_;
  const GraphicsScreen* screen_ = nullptr;
  bool saved_ = false;
  uint64_t saved_revision_ = 0;
  std::string status_;
  bool line_awaited_ = false;
};

}  // namespace zenqaro
