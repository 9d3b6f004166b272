// Disk files on Linux, through plain system calls.
#include "platform/devices/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

// The error of the last failed system call, as the message table's code.
IoError io_error_from_errno(int err, const std::string& what) {
  return IoError(error_code_from_errno(err), what + ": " + std::strerror(err));
}

// A disk file opened for output. Every write goes straight to the file, so that each failing
// write is noticed (and reported) at once.
class FileSink : public ByteSink {
 public:
  FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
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

}  // namespace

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
  if (::stat(folder.c_str(), &st) != 0) throw io_error_from_errno(errno, "cannot use " + folder + " for " + path);
  if (!S_ISDIR(st.st_mode)) throw io_error_from_errno(ENOTDIR, "cannot use " + folder + " for " + path);
}

void remove_file_quietly(const std::string& path) { ::unlink(path.c_str()); }

void write_new_file(const std::string& path, std::string_view bytes) {
  check_name_is_free(path);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string stem = folder + "." + path.substr(folder.size()) + "." + std::to_string(::getpid());
  std::string part;
  std::unique_ptr<ByteSink> sink;
  for (int n = 0; !sink; ++n) {
    part = stem + "-" + std::to_string(n) + ".part";
    try {
      sink = create_new_file(part);
    } catch (const IoError& e) {
      if (e.code() != ErrorCode::kFileAlreadyExists || n >= 1000) throw;
    }
  }
  try {
    sink->write(bytes);
    sink->close();
    sink.reset();
    rename_no_replace(part, path);
  } catch (const IoError&) {
    sink.reset();
    remove_file_quietly(part);
    throw;
  }
}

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
  size_t bytes_left = 0;   // of the byte limit
  bool cut_short = false;  // a byte stood beyond the limit
  bool at_mark = false;    // the end-of-file mark was read: nothing after it counts
  ~Impl() {
    if (file) std::fclose(file);
  }
  // The next byte, or EOF; a read error is reported as the table's code.
  int next() {
    if (at_mark) return EOF;
    if (bytes_left == 0) {
      if (!cut_short && std::getc(file) != EOF) cut_short = true;
      return EOF;
    }
    const int c = std::getc(file);
    if (c == EOF && std::ferror(file)) throw io_error_from_errno(errno, "cannot read " + path);
    if (c == EOF) return EOF;
    --bytes_left;
    // A DOS end-of-file mark ends the text, also when it is met while looking past a CR.
    if (c == 26) {
      at_mark = true;
      return EOF;
    }
    return c;
  }
  int peek() {
    const int c = next();
    if (c != EOF) {
      std::ungetc(c, file);
      ++bytes_left;
    }
    return c;
  }
};

namespace {

// Opens a regular file for reading. The open itself must not wait: a FIFO would hold it until
// some program writes, so it is opened without blocking and refused by its kind before any
// byte is read.
FILE* open_regular_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

LineReader::LineReader(const std::string& path, size_t byte_limit) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->bytes_left = byte_limit;
  impl_->file = open_regular_file(path);
  if (!impl_->file) throw IoError(ErrorCode::kFileNotFound, "cannot open " + path);
}

LineReader::~LineReader() = default;

bool LineReader::cut_short() const { return impl_->cut_short; }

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

}  // namespace zenqaro
