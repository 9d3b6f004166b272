// A fake printer command that the test holds, so that a test waits on what the command does
// instead of on the clock. The command runs what it is given to read first (e.g. "head -c 1"),
// then says "held" on a FIFO the test reads and waits until the test releases it; released, it
// runs what it is given next (by default it reads its pipe to the end, which comes once every
// writer has closed it) and says "done".
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace zenqaro::testing {

class HeldCommand {
 public:
  // The two FIFOs are made in `folder`; the test holds both open for reading and writing, so
  // that neither the command's opens nor the test's ever wait for the other side.
  explicit HeldCommand(const std::string& folder)
      : told_path_(folder + "/told.fifo"), release_path_(folder + "/release.fifo") {
    if (::mkfifo(told_path_.c_str(), 0600) == 0) told_ = ::open(told_path_.c_str(), O_RDWR | O_CLOEXEC);
    if (::mkfifo(release_path_.c_str(), 0600) == 0)
      release_ = ::open(release_path_.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~HeldCommand() {
    release();
    if (told_ >= 0) ::close(told_);
    if (release_ >= 0) ::close(release_);
    ::unlink(told_path_.c_str());
    ::unlink(release_path_.c_str());
  }
  HeldCommand(const HeldCommand&) = delete;
  HeldCommand& operator=(const HeldCommand&) = delete;

  bool ready() const { return told_ >= 0 && release_ >= 0; }

  // The printer setting: "|" and the shell command.
  std::string printer(const std::string& first_read, const std::string& then = "cat > /dev/null") const {
    return "|" + first_read + "; echo held 1<>'" + told_path_ + "'; read go 0<>'" + release_path_ + "'; " + then +
           "; echo done 1<>'" + told_path_ + "'";
  }

  // Reads what the command says until `word` has come; false when it has not come within
  // `limit` (a guard against a hang, not a measure of speed).
  bool wait_for(const std::string& word, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (said_.find(word + "\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{told_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[64];
      const ssize_t n = ::read(told_, buffer, sizeof buffer);
      if (n > 0) said_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  // Lets the command go on; once is enough.
  void release() {
    if (released_ || release_ < 0) return;
    released_ = true;
    const ssize_t written = ::write(release_, "go\n", 3);
    (void)written;
  }

 private:
  std::string told_path_, release_path_;
  int told_ = -1, release_ = -1;
  bool released_ = false;
  std::string said_;
};

}  // namespace zenqaro::testing
