// A fake printer command that takes no byte: it writes its process group to a FIFO the test
// reads, then sleeps for good. Tests wait on that line, not on time, and ask afterwards whether
// anything of the command's process group still runs. Every group it reported is killed when
// the fake goes, so that no test leaves a sleeper behind.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/proc_file.h"

namespace zenqaro::testing {

class StuckPrinterCommand {
 public:
  // The FIFO is made in `folder`; it is opened for reading and writing, so that the command's
  // open never waits and the test's reads wait for its line.
  explicit StuckPrinterCommand(const std::string& folder) : fifo_(folder + "/printer-started") {
    if (::mkfifo(fifo_.c_str(), 0600) == 0) fd_ = ::open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~StuckPrinterCommand() {
    for (pid_t group : groups_) ::killpg(group, SIGKILL);
    if (fd_ >= 0) ::close(fd_);
    ::unlink(fifo_.c_str());
  }
  StuckPrinterCommand(const StuckPrinterCommand&) = delete;
  StuckPrinterCommand& operator=(const StuckPrinterCommand&) = delete;

  // The printer setting that runs it; `first` runs before it tells its group (e.g.
  // "cat > /dev/null; ", for a command that reads the whole print-out and then does not end).
  std::string target(const std::string& first = "") const {
    return "|" + first + "echo $$ > '" + fifo_ + "'; exec sleep 1000";
  }

  // Waits until the next run of the command has started and gives its process group; 0 when
  // none has started within twenty seconds.
  pid_t wait_started() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pending_.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (fd_ < 0 || left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return 0;
      char buffer[64];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) pending_.append(buffer, static_cast<size_t>(n));
    }
    const size_t end = pending_.find('\n');
    const pid_t group = static_cast<pid_t>(std::stol(pending_.substr(0, end)));
    pending_.erase(0, end + 1);
    groups_.push_back(group);
    return group;
  }

  // True while a process of the group runs (one that has ended but not been reaped counts as
  // ended).
  static bool group_running(pid_t group) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string text = testing::read_proc_file((entry.path() / "stat").string());
      const size_t close_paren = text.rfind(')');
      if (close_paren == std::string::npos) continue;
      // After the name: state, parent, process group.
      char state = 0;
      long parent = 0, process_group = 0;
      if (std::sscanf(text.c_str() + close_paren + 1, " %c %ld %ld", &state, &parent,
                      &process_group) != 3)
        continue;
      if (process_group == group && state != 'Z' && state != 'X') return true;
    }
    return false;
  }

 private:
  std::string fifo_;
  int fd_ = -1;
  std::string pending_;
  std::vector<pid_t> groups_;
};

}  // namespace zenqaro::testing
