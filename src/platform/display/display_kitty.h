// The kitty terminal graphics protocol: a PNG image sent inline as application program
// commands (ESC _ G ... ESC \), its base64 data in chunks of at most 4096 characters, every
// chunk but the last marked m=1 and the last m=0. The image is shown at the cursor over the
// given cells; the terminal scales it to them. Replies are suppressed (q=2), so nothing comes
// back to be mistaken for keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zenqaro {

constexpr size_t kKittyChunkCharacters = 4096;

std::string base64(std::span<const uint8_t> bytes);

// Transmits the PNG as image `image_id` and places it over `columns` x `rows` cells at the
// cursor, the cursor left where it was. An image of the same id shown before is replaced.
std::string kitty_show_png(std::span<const uint8_t> png, int image_id, int columns, int rows);

// Removes the image and its data from the terminal.
std::string kitty_delete_image(int image_id);

}  // namespace zenqaro
