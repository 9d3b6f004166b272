#include "platform/display/terminal_resizes.h"

#include <signal.h>

namespace zenqaro {

namespace {

// A change of the terminal's size (SIGWINCH), noted for the wait for a key: the terminal's
// library learns of it from its own handler, which this one calls on, but a signal that comes
// just before the library blocks in its read would be seen only at the next key. Signal
// handlers reach no object, so the note lives in this one record, as the signal rescue's does.
struct ResizeSignal {
  volatile sig_atomic_t arrived = 0;
  struct sigaction library {};  // the terminal library's own handler
  bool installed = false;
};
ResizeSignal resize_signal;

extern "C" void note_resize(int sig, siginfo_t* info, void* context) {
  resize_signal.arrived = 1;
  const struct sigaction& library = resize_signal.library;
  if (library.sa_flags & SA_SIGINFO) {
    if (library.sa_sigaction != nullptr) library.sa_sigaction(sig, info, context);
  } else if (library.sa_handler != SIG_DFL && library.sa_handler != SIG_IGN && library.sa_handler != nullptr) {
    library.sa_handler(sig);
  }
}

}  // namespace

void note_resizes() {
  if (resize_signal.installed) return;
  struct sigaction action {};
  action.sa_sigaction = note_resize;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  if (::sigaction(SIGWINCH, &action, &resize_signal.library) == 0) resize_signal.installed = true;
}

void stop_noting_resizes() {
  if (!resize_signal.installed) return;
  ::sigaction(SIGWINCH, &resize_signal.library, nullptr);
  resize_signal.installed = false;
}

bool resize_arrived() { return resize_signal.arrived != 0; }

void forget_resize() { resize_signal.arrived = 0; }

}  // namespace zenqaro
