/*
 * Saves the screen given to start() as a PNG when refresh() finds it new or changed, and keeps the
 * outcome as a status line.
 */
#include "platform/display/graphics_file_show.h"

#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/png_writer.h"
#include "platform/machine/errors.h"

namespace zenqaro {

void GraphicsFileShow::start(const GraphicsScreen* screen) {
  screen_ = screen;
  saved_ = false;
  status_.clear();
}

bool GraphicsFileShow::refresh() {
  if (screen_ == nullptr) return false;
  if (saved_ && screen_->revision() == saved_revision_) return false;
  // Recorded before the save, so that a failed attempt counts too.
  saved_ = true;
  saved_revision_ = screen_->revision();
  try {
    status_ = naming_.title + " saved as " + save_screen_png(*screen_, folder_, naming_.file_stem);
  } catch (const IoError& e) {
    status_ = naming_.title + " not saved (" + e.what() + ")";
  }
  return true;
}

}  // namespace zenqaro
