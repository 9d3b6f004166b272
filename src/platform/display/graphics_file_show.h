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
  // The status and what the program waits for: "... - press a key".
  std::string notice() const { return status_ + " - press a key"; }
  const ScreenNaming& naming() const { return naming_; }

 private:
  std::string folder_;
  ScreenNaming naming_;
  const GraphicsScreen* screen_ = nullptr;
  bool saved_ = false;
  uint64_t saved_revision_ = 0;
  std::string status_;
};

}  // namespace zenqaro
