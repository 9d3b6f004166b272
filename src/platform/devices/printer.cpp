// The printer on Linux: a file or a device opened for appending, or a pipe to a spooler command.
#include "platform/devices/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/devices/child_process.h"
#include "platform/machine/errors.h"

extern char** environ;

namespace zenqaro {

namespace {

const char* const kPrinterMessage = "Printer not turned on";

void close_quietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// A printer target open for writing: a file, a device or a pipe. Every byte is written, and any
// failure is the printer's fault.
class PrinterTarget : public PrinterSink {
 public:
  void write(std::string_view bytes) override {
    if (fd_ < 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) out_of_room_ = true;
      if (n <= 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  bool ran_out_of_room() const override { return out_of_room_; }

 protected:
  explicit PrinterTarget(int fd) : fd_(fd) {}
  int fd_;

 private:
  bool out_of_room_ = false;
};

// The printer as a file or a device, opened for appending.
class PrinterFileSink : public PrinterTarget {
 public:
  explicit PrinterFileSink(int fd) : PrinterTarget(fd) {}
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

// While a printer command runs, the terminal's Ctrl-C raises SIGINT: the terminal is otherwise
// read key by key, and the program may be blocked writing to the command or waiting for it to
// end. Only the ISIG bit is touched, and it is put back as it was.
class BreakKeyRaisesSignal {
 public:
  BreakKeyRaisesSignal() {
    termios now{};
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &now) != 0 || (now.c_lflag & ISIG)) return;
    now.c_lflag |= ISIG;
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &now) == 0;
  }
  ~BreakKeyRaisesSignal() {
    termios now{};
    if (!active_ || ::tcgetattr(STDIN_FILENO, &now) != 0) return;
    now.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &now);
  }
  BreakKeyRaisesSignal(const BreakKeyRaisesSignal&) = delete;
  BreakKeyRaisesSignal& operator=(const BreakKeyRaisesSignal&) = delete;

 private:
  bool active_ = false;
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

// Waits until the printer command has taken every byte written into its pipe; false when it
// closed its input (or ended) with bytes still unread there, so that the print-out was cut even
// though every write went through. A command that reads on, however slowly, is waited for.
bool pipe_read_to_the_end(int fd) {
  for (;;) {
    int unread = 0;
    if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return true;
    pollfd p{fd, 0, 0};  // a write end reports POLLERR once nobody reads the pipe
    const int ready = ::poll(&p, 1, 20);
    if (ready < 0 && errno != EINTR) return true;
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return false;
  }
}

// The printer as a pipe to a spooler command run by /bin/sh. A command that has gone away
// (EPIPE) or that ends with a failure status is the printer's fault.
class PrinterPipeSink : public PrinterTarget {
 public:
  PrinterPipeSink(int fd, pid_t pid, int messages_fd)
      : PrinterTarget(fd), pid_(pid), messages_fd_(messages_fd),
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

  void close() override {
    if (pid_ < 0) return;
    const bool read_to_the_end = fd_ < 0 || pipe_read_to_the_end(fd_);
    close_quietly(fd_);
    fd_ = -1;
    const int status = wait_for_child(pid_);
    pid_ = -1;
    break_key_.reset();
    if (messages_fd_ >= 0) messages_ = read_messages(messages_fd_);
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

std::unique_ptr<PrinterSink> open_printer_pipe(const std::string& command) {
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
  const int rc = ::posix_spawn(&pid, "/bin/sh", actions.get(), signals.get(), argv, environ);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    close_quietly(messages_fd);
    throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  return std::make_unique<PrinterPipeSink>(fds[1], pid, messages_fd);
}

std::unique_ptr<PrinterSink> open_printer_path(const std::string& path) {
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
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }
  return std::make_unique<PrinterFileSink>(fd);
}

}  // namespace

std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings) {
  const std::string& target = settings.printer;
  if (!target.empty() && target[0] == '|') {
    const std::string command = target.substr(1);
    if (command.find_first_not_of(' ') == std::string::npos)
      throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    return open_printer_pipe(command);
  }
  if (target.empty()) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  return open_printer_path(target);
}

}  // namespace zenqaro
