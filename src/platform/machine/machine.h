// The stand-in PC the program runs on: its text screen, keyboard, front end, clock and settings.
#pragma once

#include "platform/machine/clock.h"
#include "platform/machine/front_end.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/settings.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

struct Machine {
  TextScreen& screen;
  Keyboard& keys;
  FrontEnd& front_end;
  const Clock& clock;
  PlatformSettings settings;
};

}  // namespace zenqaro
