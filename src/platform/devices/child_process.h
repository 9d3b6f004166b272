// Starting another program from the stand-in PC (the printer's spooler command, the user's
// shell) and waiting for it to end.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

namespace zenqaro {

// Spawn attributes for a child that must start with the ordinary signal dispositions, whatever
// this program ignores (SIGPIPE for the printer, SIGINT and SIGQUIT while a shell runs).
class ChildSignals {
 public:
  ChildSignals();
  ~ChildSignals();
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  // The child leads a process group of its own, out of reach of the terminal's Ctrl-C.
  void own_process_group();
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// What the child's standard streams are made of.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// While it lives, the calling thread takes no signal: one that comes meanwhile waits until the
// mask is put back, so that a child's start and the note of its process group for the signal
// rescue are one step.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t before_;
};

// Waits for a child, retrying when a signal interrupts the wait; its status, or -1.
int wait_for_child(pid_t pid);

}  // namespace zenqaro
