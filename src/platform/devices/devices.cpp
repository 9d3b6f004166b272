// The stand-in PC's devices on Linux: disk files through plain system calls, the printer as a
// file, a device or a pipe to a command, and the user's shell.
#include "platform/devices/devices.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/machine/errors.h"

extern char** environ;

namespace zenqaro {

namespace {

const char* const kPrinterMessage = "Printer not turned on";

// The error of the last failed system call, as the message table's code.
IoError io_error_from_errno(int err, const std::string& what) {
  return IoError(error_code_from_errno(err), what + ": " + std::strerror(err));
}

void close_quietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// Waits for a child, retrying when a signal interrupts the wait.
int wait_for_child(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// A disk file opened for output. Every write goes straight to the file, so that each failing
// write is noticed (and reported) at once.
class FileSink : public ByteSink {
 public:
  FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FileSink() override { close_quietly(fd_); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void write(std::string_view bytes) override {
    if (fd_ < 0) throw IoError(ErrorCode::kBadFileName, "file is closed: " + path_);
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw io_error_from_errno(errno, "cannot write " + path_);
      // A regular file takes a whole write unless the disk has run out of room.
      if (static_cast<size_t>(n) < bytes.size()) throw IoError(ErrorCode::kDiskFull, "disk full: " + path_);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw io_error_from_errno(errno, "cannot close " + path_);
  }

 private:
  int fd_;
  std::string path_;
};

// Writes every byte to a printer file, device or pipe; any failure is the printer's fault.
void write_to_printer(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The printer as a file or a device, opened for appending.
class PrinterFileSink : public PrinterSink {
 public:
  explicit PrinterFileSink(int fd) : fd_(fd) {}
  ~PrinterFileSink() override { close_quietly(fd_); }
  PrinterFileSink(const PrinterFileSink&) = delete;
  PrinterFileSink& operator=(const PrinterFileSink&) = delete;

  void write(std::string_view bytes) override {
    if (fd_ < 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    write_to_printer(fd_, bytes);
  }
  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
  }

 private:
  int fd_;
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

// The printer as a pipe to a spooler command run by /bin/sh. A command that has gone away
// (EPIPE) or that ends with a failure status is the printer's fault.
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

class PrinterPipeSink : public PrinterSink {
 public:
  PrinterPipeSink(int fd, pid_t pid, int messages_fd)
      : fd_(fd), pid_(pid), messages_fd_(messages_fd), break_key_(std::make_unique<BreakKeyRaisesSignal>()) {}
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

  void write(std::string_view bytes) override {
    if (fd_ < 0) throw IoError(ErrorCode::kPrinterNotTurnedOn, kPrinterMessage);
    write_to_printer(fd_, bytes);
  }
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

 private:
  int fd_;
  pid_t pid_;
  int messages_fd_;
  std::unique_ptr<BreakKeyRaisesSignal> break_key_;
  std::string messages_;
};

// Spawn attributes for a child that must start with the ordinary signal dispositions, whatever
// this program ignores (SIGPIPE for the printer, SIGINT and SIGQUIT while a shell runs).
class ChildSignals {
 public:
  ChildSignals() {
    posix_spawnattr_init(&attr_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
      sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~ChildSignals() { posix_spawnattr_destroy(&attr_); }
  // The child leads a process group of its own, out of reach of the terminal's Ctrl-C.
  void own_process_group() {
    short flags = 0;
    posix_spawnattr_getflags(&attr_, &flags);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setflags(&attr_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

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

std::unique_ptr<ByteSink> create_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw io_error_from_errno(errno, "cannot create " + path);
  return std::make_unique<FileSink>(fd, path);
}

std::unique_ptr<ByteSink> create_new_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw io_error_from_errno(errno, "cannot create " + path);
  return std::make_unique<FileSink>(fd, path);
}

std::unique_ptr<ByteSink> reopen_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) throw io_error_from_errno(errno, "cannot open " + path);
  return std::make_unique<FileSink>(fd, path);
}

void check_name_is_free(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) throw IoError(error_code_from_errno(EEXIST), path + " exists");
  if (errno != ENOENT || path.empty()) throw io_error_from_errno(errno, "cannot use " + path);
  // The name is free; its folder must be there to take it.
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (::stat(folder.c_str(), &st) != 0) throw io_error_from_errno(errno, "cannot use " + folder);
  if (!S_ISDIR(st.st_mode)) throw io_error_from_errno(ENOTDIR, "cannot use " + folder);
}

void remove_file_quietly(const std::string& path) { ::unlink(path.c_str()); }

void rename_no_replace(const std::string& from, const std::string& to) {
  // One system call that refuses an existing target: no window in which another program could
  // create the target between a check and the rename.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
    throw io_error_from_errno(err, "cannot rename " + from + " to " + to);
  // A file system without RENAME_NOREPLACE: a hard link is refused atomically when the target
  // exists, and then the old name goes.
  if (::link(from.c_str(), to.c_str()) != 0)
    throw io_error_from_errno(errno, "cannot rename " + from + " to " + to);
  if (::unlink(from.c_str()) != 0) {
    const int unlink_err = errno;
    ::unlink(to.c_str());  // the file keeps its old name only
    throw io_error_from_errno(unlink_err, "cannot rename " + from + " to " + to);
  }
}

struct LineReader::Impl {
  FILE* file = nullptr;
  std::string path;
  bool ended = false;
  ~Impl() {
    if (file) std::fclose(file);
  }
  // The next byte, or EOF; a read error is reported as the table's code.
  int next() {
    const int c = std::getc(file);
    if (c == EOF && std::ferror(file)) throw io_error_from_errno(errno, "cannot read " + path);
    // A DOS end-of-file mark ends the text, as the old console's file reading did.
    if (c == 26) return EOF;
    return c;
  }
  int peek() {
    const int c = next();
    if (c != EOF) std::ungetc(c, file);
    return c;
  }
};

LineReader::LineReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->file = std::fopen(path.c_str(), "rbe");
  struct stat st {};
  if (impl_->file && (::fstat(::fileno(impl_->file), &st) != 0 || S_ISDIR(st.st_mode))) {
    std::fclose(impl_->file);
    impl_->file = nullptr;
  }
  if (!impl_->file) throw IoError(ErrorCode::kFileNotFound, "cannot open " + path);
}

LineReader::~LineReader() = default;

bool LineReader::at_end() {
  if (!impl_->ended && impl_->peek() == EOF) impl_->ended = true;
  return impl_->ended;
}

std::string LineReader::read_line() {
  std::string line;
  if (at_end()) return line;
  for (;;) {
    const int c = impl_->next();
    if (c == EOF) {
      impl_->ended = true;
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF is one line end; a CR alone ends the line as well.
      if (impl_->peek() == '\n') impl_->next();
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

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
