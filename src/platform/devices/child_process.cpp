/*
 * Sets the signal state a spawned child starts with, holds the caller's signals back around the
 * spawn, and reaps the child afterwards.
 */
#include "platform/devices/child_process.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <initializer_list>

namespace zenqaro {

ChildSignals::ChildSignals() {
  posix_spawnattr_init(&attr_);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec unless it is named here.
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr_, &defaults);
  // The blocked mask is inherited too: a child spawned while SignalsHeldBack lives would otherwise
  // start with its signals blocked.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr_, &none);
  posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

ChildSignals::~ChildSignals() { posix_spawnattr_destroy(&attr_); }

void ChildSignals::own_process_group() {
  // Setting flags replaces them all, so the constructor's two are read back and kept.
  short flags = 0;
  posix_spawnattr_getflags(&attr_, &flags);
  posix_spawnattr_setpgroup(&attr_, 0);
  posix_spawnattr_setflags(&attr_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
}

SignalsHeldBack::SignalsHeldBack() {
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before_);
}

SignalsHeldBack::~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

int wait_for_child(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // The raw wait status, to be decoded with WIFEXITED and WEXITSTATUS: exit code 1 arrives as 256.
  return status;
}

}  // namespace zenqaro
