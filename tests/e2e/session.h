// Runs the whole program through the headless front end: answers in, screens out.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"
#include "program/program.h"
#include "wheel/chartwheel.h"

namespace zenqaro::testing {

// How a run ended: the user left by menu item 7, or broke off (Ctrl-C, or the answers ran out).
enum class Ending { kItem7, kBrokenOff };

inline std::ostream& operator<<(std::ostream& out, Ending ending) {
  return out << (ending == Ending::kItem7 ? "item 7" : "broken off");
}

struct Session {
  std::string screens;  // every screen shown, in the headless format
  TextScreen screen;    // the screen at the end
  Ending ending = Ending::kItem7;
};

// Runs the program on `answers` in the current folder with the given settings (the clock is
// fixed at 14:45:00 unless the settings say otherwise).
inline Session run_session(const std::string& answers, PlatformSettings settings = {}) {
  Session s;
  std::istringstream in(answers);
  std::ostringstream out;
  StreamFrontEnd front_end(in, &out, settings.screens, chartwheel_screen_naming());
  Keyboard keys(s.screen, front_end);
  FixedClock clock(TimeOfDay{14, 45, 0});
  Machine machine{s.screen, keys, front_end, clock, std::move(settings)};
  try {
    run_program(machine);
  } catch (const ProgramBreak&) {
    s.ending = Ending::kBrokenOff;
  }
  front_end.show(s.screen);
  s.screens = out.str();
  return s;
}

}  // namespace zenqaro::testing
