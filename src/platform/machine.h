// The stand-in PC the program runs on: its text screen, keyboard, front end, clock and settings.
#pragma once

#include "platform/devices.h"
#include "platform/front_end.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace zenqaro {

struct Machine {
  TextScreen& screen;
  Keyboard& keys;
  FrontEnd& front_end;
  const Clock& clock;
  PlatformSettings settings;
};

}  // namespace zenqaro
