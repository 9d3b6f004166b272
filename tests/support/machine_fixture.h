// A stand-in PC for tests: a TextScreen, keys from a string, a fixed clock, and a temporary
// folder that is removed afterwards.
#pragma once

#include <sstream>
#include <string>

#include "platform/display/stream_front_end.h"
#include "platform/machine/machine.h"
#include "support/temp_dir.h"

namespace zenqaro::testing {

struct TestMachine {
  explicit TestMachine(const std::string& keys_text, PlatformSettings settings = {})
      : input(keys_text),
        front_end(input, nullptr),
        keys(screen, front_end),
        clock(TimeOfDay{10, 30, 0}),
        machine{screen, keys, front_end, clock, std::move(settings)} {}
  std::istringstream input;
  TextScreen screen;
  StreamFrontEnd front_end;
  Keyboard keys;
  FixedClock clock;
  Machine machine;
};

// Rows of the screen that contain `text`, from 1; 0 when none does.
inline int row_with(const TextScreen& screen, const std::string& text) {
  for (int r = 1; r <= TextScreen::kRows; ++r)
    if (screen.row_text(r).find(text) != std::string::npos) return r;
  return 0;
}

}  // namespace zenqaro::testing
