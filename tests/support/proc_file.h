// The text of a file of /proc, read with the system's own calls: when its process ends while
// it is read, the read fails with ESRCH, which the C++ file streams would throw; here it gives
// what was read, or nothing.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace zenqaro::testing {

inline std::string read_proc_file(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

}  // namespace zenqaro::testing
