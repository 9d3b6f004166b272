// Sixel graphics for terminals that draw them (the DEC VT340's way, which xterm -ti vt340 and
// many other terminals speak): a picture of up to 16 colour numbers as one device control
// string, colour registers 0..15 defined from the picture's palette, one band of six pixel rows
// after another with each colour's row run-length encoded. Every pixel is drawn, colour 0
// included, so the picture covers whatever the terminal showed under it.
#pragma once

#include <string>

#include "platform/display/display_picture.h"

namespace zenqaro {

std::string encode_sixel(const DisplayPicture& picture);

}  // namespace zenqaro
