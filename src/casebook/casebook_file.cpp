// The casebook on Linux, through plain system calls: flock for the lock, one write(2) for a
// record, ftruncate to undo a failed one, a new file and rename(2) for the outcome.
#include "casebook/casebook_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "casebook/chart_record.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

IoError failure(int err, const std::string& what) {
  return IoError(error_code_from_errno(err), what + ": " + std::strerror(err));
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and every missing folder above it, each 0700; folders that are there are
// left as they are.
void make_folders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw failure(ENOTDIR, "cannot keep the casebook in " + folder);
    return;
  }
  if (errno != ENOENT) throw failure(errno, "cannot keep the casebook in " + folder);
  const std::string parent = folder_of(folder);
  if (parent != folder) make_folders(parent);
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
    throw failure(errno, "cannot make the casebook's folder " + folder);
}

// An open file descriptor, closed at the end.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the file and locks it. Another program may rename a new casebook over the file while
// this one waits for the lock (an outcome being recorded); the lock is then on a file that no
// longer has the name, so the name is opened again until the lock is on the file it names.
// Only a regular file is taken: a FIFO or a device would block or swallow the records. A file
// system that keeps no locks is refused for writing; a shared lock for reading is then done
// without.
Descriptor open_locked(const std::string& path, int flags, int lock, const std::string& what) {
  for (int attempt = 0;; ++attempt) {
    Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode));
    if (fd.get() < 0) throw failure(errno, "cannot " + what + " " + path);
    struct stat held {};
    if (::fstat(fd.get(), &held) != 0) throw failure(errno, "cannot " + what + " " + path);
    if (!S_ISREG(held.st_mode))
      throw IoError(ErrorCode::kFileNotFound,
                    "cannot " + what + " " + path + ": not a regular file");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    while (::flock(fd.get(), lock) != 0) {
      if (errno == EINTR) continue;
      if (lock == LOCK_SH && (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)) return fd;
      throw failure(errno, "cannot lock " + path);
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      return fd;
    if (attempt >= 1000)
      throw IoError(ErrorCode::kDeviceIoError, "cannot lock " + path + ": it keeps being replaced");
  }
}

std::string read_all(int fd, const std::string& path) {
  std::string text;
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw failure(errno, "cannot read " + path);
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

// Whether the file's last byte ends a line (an empty file needs no line end either).
bool ends_with_line_end(int fd, off_t size) {
  if (size == 0) return true;
  char last = 0;
  return ::pread(fd, &last, 1, size - 1) == 1 && (last == '\n' || last == '\r');
}

// Writes every byte to a new file (a partial write is carried on); false with errno on failure.
bool write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The folder's entries made durable (the rename of a new file into it).
void sync_folder(const std::string& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// A new file beside `path`, of a name no other file has: ".casebook.aaf.<pid>-<n>.part".
std::pair<Descriptor, std::string> new_file_beside(const std::string& path) {
  const std::string folder = folder_of(path);
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int n = 0;; ++n) {
    const std::string name =
        folder + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".part";
    Descriptor fd(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kFileMode));
    if (fd.get() >= 0) return {std::move(fd), name};
    if (errno != EEXIST || n >= 1000)
      throw failure(errno, "cannot write a new casebook beside " + path);
  }
}

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

CasebookEnvironment casebook_environment() {
  return {variable("ZENQARO_CASEBOOK"), variable("XDG_DATA_HOME"), variable("HOME")};
}

std::optional<std::string> casebook_path(const CasebookEnvironment& e) {
  if (e.casebook && !e.casebook->empty()) {
    if (*e.casebook == "off") return std::nullopt;
    return *e.casebook;
  }
  std::string data_home;
  if (e.xdg_data_home && e.xdg_data_home->starts_with("/")) {
    data_home = *e.xdg_data_home;
  } else if (e.home && !e.home->empty()) {
    data_home = *e.home + (e.home->ends_with("/") ? "" : "/") + ".local/share";
  } else {
    return std::nullopt;
  }
  while (data_home.size() > 1 && data_home.ends_with("/")) data_home.pop_back();
  return data_home + (data_home == "/" ? "" : "/") + "zenqaro/casebook.aaf";
}

void append_record(const std::string& path, const AafRecord& record) {
  make_folders(folder_of(path));
  const Descriptor fd =
      open_locked(path, O_RDWR | O_APPEND | O_CREAT, LOCK_EX, "keep the chart in");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw failure(errno, "cannot keep the chart in " + path);
  const off_t old_length = st.st_size;
  const std::string bytes =
      (ends_with_line_end(fd.get(), old_length) ? "" : "\n") + aaf_text(record);

  ssize_t written;
  do {
    written = ::write(fd.get(), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  int err = written < 0 ? errno : ENOSPC;  // a regular file takes a whole write unless it is full
  bool whole = written == static_cast<ssize_t>(bytes.size());
  if (whole && ::fsync(fd.get()) != 0) {
    whole = false;
    err = errno;
  }
  if (whole) return;
  const bool cut_back = ::ftruncate(fd.get(), old_length) == 0;
  throw IoError(error_code_from_errno(err),
                "cannot keep the chart in " + path + ": " + std::strerror(err) +
                    (cut_back ? "; the casebook is as it was"
                              : "; the casebook could not be cut back to its old length"));
}

std::optional<std::string> casebook_privacy_warning(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return std::nullopt;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return "the casebook " + path + " is open to others (permissions " + mode + "): chmod 600 " +
         path + " keeps it private";
}

std::vector<AafRecord> read_aaf_file(const std::string& path) {
  const Descriptor fd = open_locked(path, O_RDONLY, LOCK_SH, "read");
  return read_aaf(read_all(fd.get(), path));
}

std::vector<AafRecord> read_casebook(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
  return read_aaf_file(path);
}

std::optional<CasebookRefusal> record_outcome(const std::string& path, size_t number,
                                              std::string_view text, std::string_view date) {
  const Descriptor fd = open_locked(path, O_RDWR, LOCK_EX, "record the outcome in");
  const std::string old_text = read_all(fd.get(), path);
  const std::vector<AafRecord> records = read_aaf(old_text);
  if (number < 1 || number > records.size())
    return CasebookRefusal{"the casebook holds " + std::to_string(records.size()) +
                           (records.size() == 1 ? " record" : " records") +
                           "; there is no record " + std::to_string(number)};
  const AafRecord& r = records[number - 1];
  const std::string line =
      (r.ends_open ? r.line_end : "") + "#COM:" + outcome_comment(date, text) + r.line_end;
  const std::string new_text =
      old_text.substr(0, r.insert_at) + line + old_text.substr(r.insert_at);

  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw failure(errno, "cannot record the outcome in " + path);
  auto [part, part_name] = new_file_beside(path);
  if (::fchown(part.get(), st.st_uid, st.st_gid) != 0) {
    // Only another user (root) can give the file its owner back; the file stays this user's.
  }
  if (!write_fully(part.get(), new_text) || ::fsync(part.get()) != 0 ||
      ::rename(part_name.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(part_name.c_str());
    throw IoError(error_code_from_errno(err), "cannot record the outcome in " + path + ": " +
                                                  std::strerror(err) +
                                                  "; the casebook is as it was");
  }
  sync_folder(folder_of(path));
  return std::nullopt;
}

}  // namespace zenqaro
