// The printer on Linux: a file or a device opened for appending, or a pipe to a spooler command.
#include "platform/devices/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/devices/break_key.h"
#include "platform/devices/child_process.h"
#include "platform/devices/cups_printer.h"
#include "platform/devices/signal_rescue.h"
#include "platform/machine/errors.h"

extern char** environ;

namespace zenqaro {

namespace {

const char* const kPrinterMessage = "Printer not turned on";

void close_quietly(int fd) {
  if (fd >= 0) ::close(fd);
}

[[noreturn]] void printer_fault() { throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage); }
[[noreturn]] void printer_timed_out() { throw IoError(ErrorCode::kDeviceTimeout, "Device timeout"); }

using Clock = std::chrono::steady_clock;

// The waits of a printer with a wait limit: each ends at its deadline, or at once when the
// break descriptor becomes readable. Without a limit a wait lasts as long as it takes.
class PrinterWaits {
 public:
  PrinterWaits() = default;
  explicit PrinterWaits(const PrinterWaitLimit& limit) : limit_(limit) {}
  bool limited() const { return limit_.has_value(); }
  Clock::time_point deadline() const {
    return limit_ ? Clock::now() + limit_->time_out : Clock::time_point::max();
  }
  // Waits until fd shows one of `events` (or an error); false at the deadline or the break.
  bool wait(int fd, short events, Clock::time_point deadline) const {
    for (;;) {
      const int left_ms = milliseconds_until(deadline);
      if (left_ms == 0) return false;
      pollfd fds[2] = {{fd, events, 0}, {limit_ ? limit_->break_fd : -1, POLLIN, 0}};
      const int ready = ::poll(fds, 2, left_ms);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      if (fds[1].revents != 0) return false;
      if (fds[0].revents != 0) return true;
    }
  }
  // Sleeps a little, or less until the deadline; false at the deadline or the break.
  bool pause(Clock::time_point deadline) const {
    const int until_deadline = milliseconds_until(deadline);
    if (until_deadline == 0) return false;
    const int left_ms = until_deadline < 0 ? kPauseMs : std::min(until_deadline, kPauseMs);
    pollfd p{limit_ ? limit_->break_fd : -1, POLLIN, 0};
    const int ready = ::poll(&p, 1, left_ms);
    return !(ready > 0 && p.revents != 0) && Clock::now() < deadline;
  }

 private:
  static constexpr int kPauseMs = 20;
  static int milliseconds_until(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
  }
  std::optional<PrinterWaitLimit> limit_;
};

// A printer target open for writing: a file, a device or a pipe. Every byte is written, and any
// failure is the printer's fault. With a wait limit the descriptor does not block: a printer
// that takes no byte until the time-out has timed out, and every later write fails at once.
class PrinterTarget : public PrinterSink {
 public:
  void write(std::string_view bytes) override {
    if (timed_out_) printer_timed_out();
    if (fd_ < 0) printer_fault();
    Clock::time_point deadline = waits_.deadline();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN && waits_.limited()) {
        if (waits_.wait(fd_, POLLOUT, deadline)) continue;
        timed_out_ = true;
        printer_timed_out();
      }
      if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) out_of_room_ = true;
      if (n <= 0) printer_fault();
      bytes.remove_prefix(static_cast<size_t>(n));
      deadline = waits_.deadline();  // the printer took bytes: the time-out starts again
    }
  }
  bool ran_out_of_room() const override { return out_of_room_; }
  bool timed_out() const override { return timed_out_; }

 protected:
  PrinterTarget(int fd, PrinterWaits waits) : fd_(fd), waits_(waits) {}
  int fd_;
  PrinterWaits waits_;
  bool timed_out_ = false;

 private:
  bool out_of_room_ = false;
};

// The printer as a file or a device, opened for appending.
class PrinterFileSink : public PrinterTarget {
 public:
  PrinterFileSink(int fd, PrinterWaits waits) : PrinterTarget(fd, waits) {}
  ~PrinterFileSink() override { close_quietly(fd_); }
  PrinterFileSink(const PrinterFileSink&) = delete;
  PrinterFileSink& operator=(const PrinterFileSink&) = delete;

  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
};

// An unnamed temporary file that collects a command's error output.
int open_message_file() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string path = folder + "/zenqaro-printer-XXXXXX";
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

std::string read_messages(int fd) {
  constexpr size_t kMostBytes = 4000;
  std::string text(kMostBytes, '\0');
  size_t got = 0;
  while (got < kMostBytes) {
    const ssize_t n = ::pread(fd, text.data() + got, kMostBytes - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return text;
}

enum class PipeEnd { read_to_the_end, cut, given_up };

// Waits until the printer command has taken every byte written into its pipe; cut when it
// closed its input (or ended) with bytes still unread there, so that the print-out was cut even
// though every write went through. A command that reads on, however slowly, is waited for;
// with a wait limit, one that reads nothing for the time-out is given up on.
PipeEnd wait_until_pipe_read(int fd, const PrinterWaits& waits) {
  int last_unread = -1;
  Clock::time_point deadline = waits.deadline();
  for (;;) {
    int unread = 0;
    if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return PipeEnd::read_to_the_end;
    if (last_unread >= 0 && unread < last_unread) deadline = waits.deadline();
    last_unread = unread;
    pollfd p{fd, 0, 0};  // a write end reports POLLERR once nobody reads the pipe
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno != EINTR) return PipeEnd::read_to_the_end;
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return PipeEnd::cut;
    if (!waits.pause(deadline)) return PipeEnd::given_up;
  }
}

// Waits for the command to end: its status, or nothing when the wait limit gave up first.
std::optional<int> wait_for_command(pid_t pid, const PrinterWaits& waits,
                                    Clock::time_point deadline) {
  if (!waits.limited()) return wait_for_child(pid);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (!waits.pause(deadline)) return std::nullopt;
  }
}

// Ends a command that has been given up on, and all it started in its process group: SIGTERM,
// and SIGKILL when it has not ended half a second later. Its status.
int end_command(pid_t pid) {
  ::killpg(pid, SIGTERM);
  const PrinterWaits grace(PrinterWaitLimit{std::chrono::milliseconds(500), -1});
  if (const auto status = wait_for_command(pid, grace, grace.deadline())) return *status;
  ::killpg(pid, SIGKILL);
  return wait_for_child(pid);
}

// The printer as a pipe to a spooler command run by /bin/sh. A command that has gone away
// (EPIPE) or that ends with a failure status is the printer's fault. Until the command has
// ended, a signal that ends the program ends the command's process group too.
class PrinterPipeSink : public PrinterTarget {
 public:
  PrinterPipeSink(int fd, pid_t pid, int messages_fd, PrinterWaits waits)
      : PrinterTarget(fd, waits), pid_(pid), messages_fd_(messages_fd),
        break_key_(std::make_unique<BreakKeyRaisesSignal>()) {}
  ~PrinterPipeSink() override {
    try {
      close();
    } catch (const IoError&) {
      // Closing at the end of a failed route: the failure has been reported already.
    }
    close_quietly(messages_fd_);
  }
  PrinterPipeSink(const PrinterPipeSink&) = delete;
  PrinterPipeSink& operator=(const PrinterPipeSink&) = delete;

  // With a wait limit, a command that leaves its pipe unread, or has not ended, for the time-out
  // is ended, and the print-out has timed out; one whose write has timed out already is ended
  // at once.
  void close() override {
    if (pid_ < 0) return;
    PipeEnd end = PipeEnd::given_up;
    if (!timed_out_) end = fd_ < 0 ? PipeEnd::read_to_the_end : wait_until_pipe_read(fd_, waits_);
    const bool read_to_the_end = end == PipeEnd::read_to_the_end;
    close_quietly(fd_);
    fd_ = -1;
    std::optional<int> ended;
    if (end != PipeEnd::given_up) ended = wait_for_command(pid_, waits_, waits_.deadline());
    if (!ended) timed_out_ = true;
    const int status = ended ? *ended : end_command(pid_);
    forget_group_to_end(pid_);
    pid_ = -1;
    break_key_.reset();
    if (messages_fd_ >= 0) messages_ = read_messages(messages_fd_);
    if (timed_out_) printer_timed_out();
    if (!read_to_the_end || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  std::string command_messages() const override { return messages_; }
  bool runs_a_command() const override { return true; }

 private:
  pid_t pid_;
  int messages_fd_;
  std::unique_ptr<BreakKeyRaisesSignal> break_key_;
  std::string messages_;
};

std::unique_ptr<PrinterSink> open_printer_pipe(const std::string& command, PrinterWaits waits) {
  // A printer command that has died must show up as a failed write, not end this program.
  ::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  // The spooler reads the pipe; its own output must not disturb the console, and what it says
  // on its error output is kept for the user.
  const int messages_fd = open_message_file();
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (messages_fd >= 0)
    posix_spawn_file_actions_adddup2(actions.get(), messages_fd, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ChildSignals signals;
  signals.own_process_group();
  std::string shell = "/bin/sh", dash_c = "-c", text = command;
  char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
  pid_t pid = -1;
  int rc = 0;
  {
    // No signal may end the program between the command's start and the note of its group.
    const SignalsHeldBack held_back;
    rc = ::posix_spawn(&pid, "/bin/sh", actions.get(), signals.get(), argv, environ);
    if (rc == 0) end_group_on_signal(pid);
  }
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    close_quietly(messages_fd);
    throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  // Only this end is made not to block: the command's end of the pipe is its own.
  if (waits.limited()) ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  return std::make_unique<PrinterPipeSink>(fds[1], pid, messages_fd, waits);
}

std::unique_ptr<PrinterSink> open_printer_path(const std::string& path, PrinterWaits waits) {
  ::signal(SIGPIPE, SIG_IGN);  // a FIFO whose reader has gone fails the write instead
  // Without O_NONBLOCK a FIFO with no reader would hang the program here; with it the open
  // fails at once (ENXIO), which is a printer that is not turned on.
  // A device that is not there is a printer that is not there, not a new file among the devices.
  const int create = path.rfind("/dev/", 0) == 0 ? 0 : O_CREAT;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | create | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  // With a wait limit it stays so: a device or FIFO that takes no byte is waited for in poll.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (!waits.limited() && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    ::close(fd);
    throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  return std::make_unique<PrinterFileSink>(fd, waits);
}

std::unique_ptr<PrinterSink> open_printer_waiting(const PlatformSettings& settings,
                                                  PrinterWaits waits) {
  const std::string& target = settings.printer;
  if (is_cups_printer_setting(target)) {
    return open_printer_pipe(cups_print_command(target, prnview_beside(running_program_folder())), waits);
  }
  if (!target.empty() && target[0] == '|') {
    const std::string command = target.substr(1);
    if (command.find_first_not_of(' ') == std::string::npos)
      throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    return open_printer_pipe(command, waits);
  }
  if (target.empty()) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  return open_printer_path(target, waits);
}

}  // namespace

std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings) {
  return open_printer(settings, PrinterWaitLimit{settings.printer_time_out, -1});
}

std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings,
                                          const PrinterWaitLimit& limit) {
  return open_printer_waiting(settings, PrinterWaits(limit));
}

}  // namespace zenqaro
