// The display adapter of the stand-in PC, as ZENQARO_ADAPTER names it: which graphics modes a
// switch may choose. A mode the adapter lacks is refused as the hardware refuses it, with the
// illegal function call (IoError 5), which the adapter probe at start-up catches.
#pragma once

#include <string>

#include "platform/graphics/graphics_screen.h"

namespace zenqaro {

class DisplayAdapter {
 public:
  // "ega" (640x350 and 640x200), "hercules" (720x348), "cga" (640x200), "none" (text only);
  // any other name is taken as none.
  explicit DisplayAdapter(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool accepts(GraphicsMode mode) const;
  // Switches to the mode, or throws IoError 5 when the adapter cannot show it.
  void switch_to_graphics(GraphicsMode mode) const;

 private:
  std::string name_;
};

// The same for an adapter named by the settings.
void switch_to_graphics(const std::string& adapter, GraphicsMode mode);

}  // namespace zenqaro
