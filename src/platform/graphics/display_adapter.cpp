/*
 * Decides from an adapter's name which graphics modes it accepts; both forms of switch_to_graphics
 * rest on that test and throw for a refused mode.
 */
#include "platform/graphics/display_adapter.h"

#include "platform/machine/errors.h"

namespace zenqaro {

// The comparison is exact and in lower case, so "EGA" accepts no mode.
bool DisplayAdapter::accepts(GraphicsMode mode) const {
  if (name_ == "ega") return mode == GraphicsMode::kColour640x350 || mode == GraphicsMode::kTwoColour640x200;
  if (name_ == "hercules") return mode == GraphicsMode::kMono720x348;
  if (name_ == "cga") return mode == GraphicsMode::kTwoColour640x200;
  return false;
}

void DisplayAdapter::switch_to_graphics(GraphicsMode mode) const {
  if (!accepts(mode)) throw IoError(ErrorCode::kIllegalFunctionCall, "Illegal function call: the " + name_ + " adapter lacks that graphics mode");
}

void switch_to_graphics(const std::string& adapter, GraphicsMode mode) { DisplayAdapter(adapter).switch_to_graphics(mode); }

}  // namespace zenqaro
