/*
 * Switches the terminal's ISIG bit on in the constructor and off in the destructor, the latter
 * only if this object switched it on.
 */
#include "platform/devices/break_key.h"

#include <termios.h>
#include <unistd.h>

namespace zenqaro {

BreakKeyRaisesSignal::BreakKeyRaisesSignal() {
  termios now{};
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &now) != 0 || (now.c_lflag & ISIG)) return;
  now.c_lflag |= ISIG;
  active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &now) == 0;
}

BreakKeyRaisesSignal::~BreakKeyRaisesSignal() {
  // Settings are read afresh so that other changes made meanwhile survive.
  termios now{};
  if (!active_ || ::tcgetattr(STDIN_FILENO, &now) != 0) return;
  now.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &now);
}

}  // namespace zenqaro
