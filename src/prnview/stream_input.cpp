#include "prnview/stream_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zenqaro::prnview {

namespace {

constexpr std::size_t kFirstRead = std::size_t{64} << 10;  // a pipe's whole buffer

[[noreturn]] void too_large(const std::string& name) {
  throw InputError(name + " is larger than 256 MiB; that is no printer capture");
}

// Reads until the end into `bytes`, whose size on entry is the room to start with.
void read_into(int fd, const std::string& name, std::vector<std::uint8_t>& bytes) {
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > kMaxStreamSize) too_large(name);
      bytes.resize(std::max(kFirstRead, std::min(2 * used, kMaxStreamSize + kFirstRead)));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw InputError("cannot read " + name + ": " + std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > kMaxStreamSize) too_large(name);
  bytes.resize(used);
}

}  // namespace

std::vector<std::uint8_t> read_stream_to_end(int fd, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  read_into(fd, name, bytes);
  return bytes;
}

std::vector<std::uint8_t> read_stream_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError("cannot read " + path + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    throw InputError("cannot read " + path + ": " + std::strerror(error));
  }
  std::vector<std::uint8_t> bytes;
  try {
    if (S_ISREG(st.st_mode)) {
      if (static_cast<std::uintmax_t>(st.st_size) > kMaxStreamSize) too_large(path);
      // One more byte than the file holds, so that its end is seen by the first read that
      // finds no room left.
      bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    }
    read_into(fd, path, bytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return bytes;
}

}  // namespace zenqaro::prnview
