#include "platform/devices/signal_rescue.h"

#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zenqaro {

namespace {

// Signal handlers can reach no object, so what they need lives in this one record. Each part
// is written only while its flag is down, and the flag is raised last.
struct SignalRescue {
  termios original{};
  volatile sig_atomic_t original_known = 0;
  std::array<char, 512> reset{};
  size_t reset_length = 0;
  volatile sig_atomic_t terminal_armed = 0;
  std::array<char, 64> size_request{};
  size_t size_request_length = 0;
  int asked_rows = 0, asked_columns = 0;
  volatile sig_atomic_t size_armed = 0;
  std::array<char, PATH_MAX + 1> file{};
  volatile sig_atomic_t file_armed = 0;
  // The children's process groups to end; 0 marks a free place. Taken and freed from any
  // thread (grdump's dumps run on threads of their own).
  std::array<std::atomic<pid_t>, 8> groups{};
  // The group to give the terminal's foreground back to, 0 for none.
  std::atomic<pid_t> foreground{0};
  bool installed = false;
};
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the groups");
SignalRescue rescue;

// Every signal whose default action ends the program: those sent to it, after which it exits
// with 128 + the signal's number, and those of a fault in the program itself, which go on to
// their own action (a core dump) once the rescue is done. The real-time signals (SIGRTMIN to
// SIGRTMAX, whose numbers the C library fixes at run time) are sent signals too.
constexpr std::array<int, 13> kSentSignals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGALRM, SIGUSR1,  SIGUSR2,
                                              SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array<int, 7> kFaultSignals = {SIGSYS, SIGTRAP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void write_all(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, bytes + done, length - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls.
void remove_file_now() {
  if (!rescue.file_armed) return;
  rescue.file_armed = 0;
  ::unlink(rescue.file.data());
}

// Only async-signal-safe calls. The groups are asked to end all at once, and given half a
// second together before whatever is left of them is killed; a leader that has ended is waited
// for here, since an unreaped child still counts as a member of its group.
void end_groups_now() {
  bool any = false;
  for (auto& place : rescue.groups) {
    const pid_t group = place.load();
    if (group <= 0) continue;
    any = true;
    ::killpg(group, SIGTERM);
    ::killpg(group, SIGHUP);
    ::killpg(group, SIGCONT);
  }
  if (!any) return;
  constexpr int kLooks = 50;
  const timespec kBetweenLooks{0, 10 * 1000 * 1000};  // 50 looks, half a second in all
  for (int look = 0; look < kLooks; ++look) {
    bool left = false;
    for (auto& place : rescue.groups) {
      const pid_t group = place.load();
      if (group <= 0) continue;
      ::waitpid(group, nullptr, WNOHANG);
      if (::killpg(group, 0) == 0)
        left = true;
      else
        place.store(0);
    }
    if (!left) return;
    ::nanosleep(&kBetweenLooks, nullptr);
  }
  for (auto& place : rescue.groups) {
    const pid_t group = place.exchange(0);
    if (group > 0) ::killpg(group, SIGKILL);
  }
}

// Only async-signal-safe calls. The program is in the background while a child holds the
// foreground: it may set the foreground only with SIGTTOU held back.
void give_foreground_back_now() {
  const pid_t group = rescue.foreground.exchange(0);
  if (group <= 0) return;
  sigset_t stop_signal, before;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &stop_signal, &before);
  ::tcsetpgrp(STDIN_FILENO, group);
  if (rescue.original_known) ::tcsetattr(STDIN_FILENO, TCSANOW, &rescue.original);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// A signal sent to the program ends it with the status a shell gives it, 128 + n, as an exit
// of its own: a calling script sees how it ended and is not itself broken off by SIGINT.
extern "C" void rescue_and_exit(int sig) {
  remove_file_now();
  end_groups_now();
  give_foreground_back_now();
  rescue_terminal_now();
  give_back_terminal_size();
  ::_exit(128 + sig);
}

extern "C" void rescue_and_reraise(int sig) {
  remove_file_now();
  end_groups_now();
  give_foreground_back_now();
  rescue_terminal_now();
  give_back_terminal_size();
  // Installed with SA_RESETHAND: the signal's own action now ends the program once the handler
  // returns (a fault signal repeats when the faulting instruction runs again).
  ::raise(sig);
}

extern "C" void rescue_at_exit() {
  end_groups_now();
  give_foreground_back_now();
  rescue_terminal_now();
  give_back_terminal_size();
}

// The signal gives the terminal back before it ends the program, unless it was ignored when
// the program started (nohup): then it stays ignored.
void install_handler(int sig, void (*handler)(int)) {
  struct sigaction previous {};
  if (::sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

void rescue_terminal_now() {
  if (!rescue.terminal_armed) return;
  rescue.terminal_armed = 0;
  write_all(STDOUT_FILENO, rescue.reset.data(), rescue.reset_length);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &rescue.original);
}

void install_signal_rescue() {
  if (rescue.installed) return;
  rescue.installed = true;
  std::atexit(rescue_at_exit);
  for (int sig : kSentSignals) install_handler(sig, rescue_and_exit);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install_handler(sig, rescue_and_exit);
  for (int sig : kFaultSignals) install_handler(sig, rescue_and_reraise);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void arm_terminal_rescue(const termios& original, std::string_view reset_bytes) {
  rescue.terminal_armed = 0;
  rescue.original_known = 0;
  rescue.original = original;
  rescue.original_known = 1;
  rescue.reset_length = std::min(reset_bytes.size(), rescue.reset.size());
  std::memcpy(rescue.reset.data(), reset_bytes.data(), rescue.reset_length);
  rescue.terminal_armed = 1;
}

void disarm_terminal_rescue() { rescue.terminal_armed = 0; }

void arm_size_rescue(int rows, int columns, std::string_view bytes) {
  rescue.size_armed = 0;
  rescue.asked_rows = rows;
  rescue.asked_columns = columns;
  rescue.size_request_length = std::min(bytes.size(), rescue.size_request.size());
  std::memcpy(rescue.size_request.data(), bytes.data(), rescue.size_request_length);
  rescue.size_armed = 1;
}

// Only async-signal-safe calls (ioctl is a plain system call).
void give_back_terminal_size() {
  if (!rescue.size_armed) return;
  rescue.size_armed = 0;
  winsize now{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0 || now.ws_row != rescue.asked_rows ||
      now.ws_col != rescue.asked_columns)
    return;
  write_all(STDOUT_FILENO, rescue.size_request.data(), rescue.size_request_length);
}

void remove_file_on_signal(const std::string& path) {
  rescue.file_armed = 0;
  // A longer path cannot name a file the system would have created.
  if (path.empty() || path.size() >= rescue.file.size()) return;
  std::memcpy(rescue.file.data(), path.c_str(), path.size() + 1);
  rescue.file_armed = 1;
}

void forget_file_to_remove() { rescue.file_armed = 0; }

void end_group_on_signal(pid_t group) {
  if (group <= 0) return;
  for (auto& place : rescue.groups) {
    pid_t free_place = 0;
    if (place.compare_exchange_strong(free_place, group)) return;
  }
}

void give_foreground_back_on_signal(pid_t group) { rescue.foreground.store(group); }

void forget_foreground_to_give_back() { rescue.foreground.store(0); }

void forget_group_to_end(pid_t group) {
  if (group <= 0) return;
  for (auto& place : rescue.groups) {
    pid_t armed = group;
    place.compare_exchange_strong(armed, 0);
  }
}

}  // namespace zenqaro
