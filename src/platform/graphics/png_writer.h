// Graphics screens as PNG files: an indexed image at the screen's own size in the PC's
// 16-colour palette (a lit pixel of the one-colour screens is white). Saved files are never
// overwritten: each save takes the next free name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/graphics_screen.h"

namespace zenqaro {

struct PaletteColour {
  uint8_t red, green, blue;
};
// The PC's 16 colours: levels 00, 55, AA and FF, colour 6 brown (AA5500).
const std::array<PaletteColour, 16>& standard_palette();

// The PNG file's bytes (IoError 57 when the image cannot be encoded, 14 when memory runs out).
std::vector<uint8_t> encode_screen_png(const GraphicsScreen& screen);
// The same for any row-major colour numbers: `colour` in the 16-colour palette, else 0 black and
// every other number white.
std::vector<uint8_t> encode_indexed_png(std::span<const uint8_t> pixels, int width, int height, bool colour);

// Writes the screen to the first free name <stem>-0001.png, <stem>-0002.png, ... in the folder,
// created exclusively so that no existing file is touched, and returns its path (folder, "/",
// name). A failure throws IoError with the code nearest to the system's reason; a file left
// half-written by a failing disk is removed.
std::string save_screen_png(const GraphicsScreen& screen, const std::string& folder, const std::string& stem);

}  // namespace zenqaro
