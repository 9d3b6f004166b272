// A graphics screen as a picture for a live display: colour numbers at some size, with the
// palette they stand for. The PC's 350- and 348-line screens (and the 200-line one) were seen on
// monitors of 4:3 proportions, so a live display shows each screen as a 4:3 picture: 640x350 is
// stretched about 1.37 times vertically, 720x348 about 1.55 times, 640x200 2.4 times.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/png_writer.h"

namespace zenqaro {

class GraphicsScreen;

struct DisplayPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major colour numbers
  // Colour numbers 0..15 in the PC's palette, or 0 black and 1 white for one-colour screens.
  bool colour = true;
  int pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

struct PictureSize {
  int width = 0, height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The largest 4:3 picture that fits in an area of the given pixels (at least 4x3).
PictureSize four_by_three_within(int area_width, int area_height);

// The screen resampled to `size`. Each picture pixel covers a block of screen pixels; the
// colour drawn most often in the block (colour 0 only when nothing else is there) wins, so
// that one-pixel lines and glyph strokes survive a picture smaller than the screen.
DisplayPicture picture_of(const GraphicsScreen& screen, PictureSize size);

// The colours a picture's colour numbers stand for.
PaletteColour picture_colour(const DisplayPicture& picture, int colour_number);

}  // namespace zenqaro
