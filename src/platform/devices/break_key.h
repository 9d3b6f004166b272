// Ctrl-C while the program waits on a device: the terminal is otherwise read key by key, so the
// key would only be seen once the wait is over.
#pragma once

namespace zenqaro {

// While it lives, Ctrl-C on the terminal raises SIGINT, which ends the program even while it
// is blocked on a printer command or waits for the print-screen service. Only the terminal's
// ISIG bit is touched, and it is put back as it was; nothing happens when standard input is not
// a terminal or already raises the signal.
class BreakKeyRaisesSignal {
 public:
  BreakKeyRaisesSignal();
  ~BreakKeyRaisesSignal();
  BreakKeyRaisesSignal(const BreakKeyRaisesSignal&) = delete;
  BreakKeyRaisesSignal& operator=(const BreakKeyRaisesSignal&) = delete;

 private:
  bool active_ = false;
};

}  // namespace zenqaro
