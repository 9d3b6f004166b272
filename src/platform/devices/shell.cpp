#include "platform/devices/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/devices/child_process.h"
#include "platform/devices/signal_rescue.h"

extern char** environ;

namespace zenqaro {

namespace {

// Whether the terminal on standard input is this program's to hand over: its foreground is
// the program's own process group.
bool holds_the_terminal() { return ::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

// Takes the terminal's foreground back for the program's process group once the shell has
// ended; the program is in the background until then, so SIGTTOU is held back meanwhile.
void take_the_terminal_back() {
  sigset_t stop_signal, before;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &stop_signal, &before);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

bool run_shell(FrontEnd& front_end) {
  const char* from_env = std::getenv("SHELL");
  std::string shell = from_env && *from_env ? from_env : "/bin/sh";

  FileActions actions;
  // Scripted input belongs to this program: a shell started from a headless run reads nothing
  // and returns at once instead of swallowing the answers meant for the menu.
  if (!::isatty(STDIN_FILENO))
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The shell leads a process group of its own, and on a terminal that is the program's, the
  // terminal's foreground: the keys (Ctrl-C, Ctrl-Z included) are the shell's, and a signal that
  // ends the program can end the shell's group and give the foreground back.
  ChildSignals signals;
  signals.own_process_group();
  const bool hand_over = holds_the_terminal();
  if (hand_over) posix_spawn_file_actions_addtcsetpgrp_np(actions.get(), STDIN_FILENO);

  // While the shell runs, CTRL-C and CTRL-\ belong to it, as with system().
  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  front_end.suspend();
  char* argv[] = {shell.data(), nullptr};
  pid_t pid = -1;
  int rc = 0;
  {
    // No signal may end the program between the shell's start and the note of its group.
    const SignalsHeldBack held_back;
    // posix_spawnp reports a shell that cannot be executed as its result.
    rc = ::posix_spawnp(&pid, shell.c_str(), actions.get(), signals.get(), argv, environ);
    if (rc == 0) {
      end_group_on_signal(pid);
      if (hand_over) give_foreground_back_on_signal(::getpgrp());
    }
  }
  if (rc == 0) {
    wait_for_child(pid);
    if (hand_over) take_the_terminal_back();
    forget_foreground_to_give_back();
    forget_group_to_end(pid);
  }
  front_end.resume();

  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return rc == 0;
}

}  // namespace zenqaro
