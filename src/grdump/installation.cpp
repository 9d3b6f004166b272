// Staying resident as a daemon: the vector is taken in the installing process, then a process
// of its own session serves it; the installing process says "Installed." only once the handler
// is ready.
#include "grdump/installation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <vector>
#include <memory>
#include <stdexcept>
#include <string>

#include "grdump/resident.h"
#include "platform/print_screen/printer_port.h"

namespace zenqaro::grdump {

namespace {

constexpr char kReady = 'R';

// Standard input, output and error of the resident process go to /dev/null: it has no console.
bool detach_standard_streams() {
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return false;
  bool ok = true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ok = ok && ::dup2(null, fd) >= 0;
  ::close(null);
  return ok;
}

// Closes every descriptor the installing process was given beyond the standard ones, except
// those the resident process keeps: a pipe of whoever started grdump must not stay open for as
// long as the handler lives.
void close_inherited_descriptors(std::initializer_list<int> keep) {
  std::vector<int> kept(keep);
  std::sort(kept.begin(), kept.end());
  unsigned first = 3;
  for (int fd : kept) {
    if (fd < 3) continue;
    if (static_cast<unsigned>(fd) > first) ::close_range(first, static_cast<unsigned>(fd) - 1, 0);
    first = static_cast<unsigned>(fd) + 1;
  }
  ::close_range(first, ~0U, 0);
}

// SIGTERM and SIGINT as a readable descriptor that ends the service; SIGHUP ignored, for the
// session left behind.
int stop_signals() {
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return ::signalfd(-1, &set, SFD_CLOEXEC);
}

// In the resident process: serves until stopped, then gives the vector back. Never returns.
[[noreturn]] void serve_resident(std::unique_ptr<HeldVector> vector,
                                 const PlatformSettings& settings, int ready_fd) {
  close_inherited_descriptors({vector->listen_fd(), ready_fd});
  const int stop_fd = stop_signals();
  if (stop_fd < 0 || !detach_standard_streams()) _exit(1);
  const char ready = kReady;
  const bool told = ::write(ready_fd, &ready, 1) == 1;
  ::close(ready_fd);
  if (told) {
    ResidentHandler handler(std::move(vector), [settings](int break_fd) -> std::unique_ptr<PrinterBios> {
      return std::make_unique<PrinterPort>(settings, 4096, PrinterWaitLimit{settings.printer_time_out, break_fd});
    });
    // A dump whose printer still holds it after the stop's grace is left behind: the process
    // ends, and the closing of the printer's pipe tells a spooler command that the print-out is
    // over.
    if (!handler.serve(stop_fd)) _exit(0);
  }
  vector.reset();
  ::close(stop_fd);
  _exit(0);
}

// Waits for the first child, retrying when a signal interrupts the wait.
void reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int install(const PlatformSettings& settings, const Rendezvous& rendezvous,
            const InstallConsole& console) {
  console.out(kBanner);
  std::unique_ptr<HeldVector> vector;
  try {
    vector = take_print_screen_vector(rendezvous);
  } catch (const std::runtime_error& e) {
    console.error(std::string("grdump: cannot install the print-screen handler: ") + e.what() +
                  "\n");
    return 1;
  }
  if (!vector) {
    console.out(kAlreadyInstalledMessage);
    return 0;
  }

  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    console.error("grdump: cannot stay resident: no pipe for the handler\n");
    return 1;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    console.error("grdump: cannot stay resident: cannot start the handler\n");
    return 1;
  }
  if (child == 0) {
    ::close(ready[0]);
    // A session of its own, and a second fork so that it is no session leader and can never
    // take a terminal again.
    if (::setsid() < 0) _exit(1);
    const pid_t resident = ::fork();
    if (resident < 0) _exit(1);
    if (resident > 0) _exit(0);
    serve_resident(std::move(vector), settings, ready[1]);
  }
  ::close(ready[1]);
  reap(child);
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(ready[0], &byte, 1);
  } while (n < 0 && errno == EINTR);
  ::close(ready[0]);
  if (n != 1 || byte != kReady) {
    // The vector goes back: the held socket is removed by `vector` here.
    console.error("grdump: the print-screen handler could not stay resident\n");
    return 1;
  }
  console.out(kInstalledMessage);
  // The resident process holds the vector now: this process lets go of it without removing
  // the socket.
  vector->hand_over();
  return 0;
}

}  // namespace zenqaro::grdump
