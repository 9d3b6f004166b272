// What the program puts right when a signal ends it: the terminal it took over (its modes, the
// main screen and the size it had before the program asked it to grow), a file that must not
// outlive the run (the disk route's space-test file, which holds the report until it is
// complete) and the process groups of the children it started (a printer command), which end
// with it. The handlers do only async-signal-safe work (write, tcsetattr, unlink, kill,
// waitpid); then a signal sent to the program ends it with exit status 128 + the signal's
// number (130 for SIGINT), and one of a fault in the program (SIGSEGV, SIGABRT, ...) takes its
// own action.
//
// SIGPIPE and SIGXFSZ are ignored instead, though their default action ends a process, so that
// a printer command that has gone away and a write over the file size limit fail as writes (a
// printer fault, a full disk) rather than end the program; the children the program starts
// get both back at their defaults (ChildSignals).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace zenqaro {

// Installs the handlers, once per process; a signal that was ignored when the program started
// (nohup) stays ignored. Called by main and by the terminal front end.
void install_signal_rescue();

// The terminal to give back: its modes from before the program took it over and the bytes that
// reset its attributes, show the cursor and leave the alternate screen. Disarmed while the
// terminal is handed to another program or given back in order.
void arm_terminal_rescue(const termios& original, std::string_view reset_bytes);
void disarm_terminal_rescue();
// Gives the terminal back now if it is armed (the exit hook uses it too).
void rescue_terminal_now();

// The size to give the terminal back: `bytes` (a window-size request) are written on the way
// out, by a signal, the exit hook or give_back_terminal_size(), once, and only while the
// terminal on standard output is still `rows` x `columns`, the size the program asked for (a
// terminal that refused, or that the user has resized since, is left as it is).
void arm_size_rescue(int rows, int columns, std::string_view bytes);
void give_back_terminal_size();

// A file that a signal removes on its way out, until it is forgotten; one at a time.
void remove_file_on_signal(const std::string& path);
void forget_file_to_remove();

// A child's process group that ends with the program, by a signal or at its exit, until it is
// forgotten (once its leader has been waited for): SIGTERM, with SIGHUP (which an interactive
// shell obeys where it ignores SIGTERM) and SIGCONT (for one that is stopped), then SIGKILL to
// whatever of it is left half a second later. A few at a time; the group's number is its
// leader's process id.
void end_group_on_signal(pid_t group);
void forget_group_to_end(pid_t group);

// While a child's process group holds the terminal's foreground (the command shell): the group
// to give the foreground back to on the way out, once the child's group has been ended, with
// the terminal's modes from before the program took it over (arm_terminal_rescue's), which the
// child may have changed. Forgotten once the program has taken the terminal back itself.
void give_foreground_back_on_signal(pid_t group);
void forget_foreground_to_give_back();

}  // namespace zenqaro
