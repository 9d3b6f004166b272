#include "platform/devices/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/devices/child_process.h"

extern char** environ;

namespace zenqaro {

bool run_shell(FrontEnd& front_end) {
  const char* from_env = std::getenv("SHELL");
  std::string shell = from_env && *from_env ? from_env : "/bin/sh";

  FileActions actions;
  // Scripted input belongs to this program: a shell started from a headless run reads nothing
  // and returns at once instead of swallowing the answers meant for the menu.
  if (!::isatty(STDIN_FILENO))
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ChildSignals signals;

  // While the shell runs, CTRL-C and CTRL-\ belong to it, as with system().
  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  front_end.suspend();
  char* argv[] = {shell.data(), nullptr};
  pid_t pid = -1;
  // posix_spawnp reports a shell that cannot be executed as its result.
  const int rc = ::posix_spawnp(&pid, shell.c_str(), actions.get(), signals.get(), argv, environ);
  if (rc == 0) wait_for_child(pid);
  front_end.resume();

  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return rc == 0;
}

}  // namespace zenqaro
