/*
 * Scales a graphics screen of colour numbers to a picture of a wanted size. Each picture pixel
 * stands for a block of screen pixels and takes one colour number from it, never a blend. The
 * numbers become real colours only when the finished picture is looked up in the palette.
 */
#include "platform/display/display_picture.h"

#include <algorithm>
#include <array>

#include "platform/graphics/graphics_screen.h"

namespace zenqaro {

PictureSize four_by_three_within(int area_width, int area_height) {
  // An area of 1000 x 600 gives min(250, 200) = 200 units, so 800 x 600. The floor of one unit
  // means a tiny area still gets 4 x 3, which may exceed it.
  const int units = std::max(1, std::min(area_width / 4, area_height / 3));
  return {units * 4, units * 3};
}

namespace {

// The first screen pixel (along one axis) of picture pixel i of n, for a screen of `extent`.
int block_start(int i, int n, int extent) {
  // Widened to 64 bits so that the product cannot overflow; i = n gives extent, the end of the
  // last block.
  return static_cast<int>(static_cast<int64_t>(i) * extent / n);
}

}  // namespace

DisplayPicture picture_of(const GraphicsScreen& screen, PictureSize size) {
  DisplayPicture p;
  p.width = std::max(1, size.width);
  p.height = std::max(1, size.height);
  p.colour = screen.is_colour();
  p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  const std::span<const uint8_t> source = screen.pixels();
  const int sw = screen.width(), sh = screen.height();
  std::vector<int> x0(static_cast<size_t>(p.width) + 1);
  for (int x = 0; x <= p.width; ++x) x0[static_cast<size_t>(x)] = block_start(x, p.width, sw);
  for (int y = 0; y < p.height; ++y) {
    const int top = block_start(y, p.height, sh);
    // When enlarging, neighbouring blocks can start at the same pixel; each still covers at least
    // one.
    const int bottom = std::max(top + 1, block_start(y + 1, p.height, sh));
    for (int x = 0; x < p.width; ++x) {
      const int left = x0[static_cast<size_t>(x)];
      const int right = std::max(left + 1, x0[static_cast<size_t>(x) + 1]);
      std::array<int, 16> count{};
      for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx)
          ++count[source[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)] & 15];
      int best = 0;
      // Colour 0 wins only a block holding nothing else, so thin lines survive shrinking: five
      // pixels of 0 and one of 7 give 7. Among the others the commonest wins, the lower number on
      // a tie.
      for (int c = 1; c < 16; ++c)
        if (count[static_cast<size_t>(c)] > 0 && (best == 0 || count[static_cast<size_t>(c)] > count[static_cast<size_t>(best)]))
          best = c;
      p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] = static_cast<uint8_t>(best);
    }
  }
  return p;
}

PaletteColour picture_colour(const DisplayPicture& picture, int colour_number) {
  if (picture.colour) return standard_palette()[static_cast<size_t>(colour_number & 15)];
  return colour_number != 0 ? PaletteColour{0xFF, 0xFF, 0xFF} : PaletteColour{0, 0, 0};
}

}  // namespace zenqaro
