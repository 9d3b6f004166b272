// The user's shell, started with the terminal handed over.
#include "platform/devices/shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>

#include <optional>
#include <sstream>
#include <string>

#include "devices_fixture.h"
#include "platform/display/stream_front_end.h"

namespace zenqaro {
namespace {

// Records the hand-over of the terminal.
class RecordingFrontEnd : public StreamFrontEnd {
 public:
  RecordingFrontEnd() : StreamFrontEnd(in_, nullptr) {}
  // These overrides touch no terminal; they add a word and a space to the log, so "suspend resume
  // " proves one call of each, in that order.
  void suspend() override { log += "suspend "; }
  void resume() override { log += "resume "; }
  std::string log;

 private:
  std::istringstream in_;
};

// Keeps the SHELL variable around each test, because setenv changes it for the whole process and
// later tests would inherit it.
class PlatformShell : public PlatformDevices {
 protected:
  void SetUp() override {
    const char* old = getenv("SHELL");
    // Copied at once, since a later setenv may invalidate the pointer from getenv. If SHELL was
    // unset, saved_ stays empty and TearDown removes the variable.
    if (old) saved_ = old;
  }
  void TearDown() override {
    if (saved_)
      setenv("SHELL", saved_->c_str(), 1);
    else
      unsetenv("SHELL");
  }
  std::optional<std::string> saved_;
};

TEST_F(PlatformShell, RunsTheUsersShellWithTheTerminalHandedOver) {
  const std::string script = path("shell.sh");
  write(script, "#!/bin/sh\necho ran > '" + path("ran") + "'\n");
  chmod(script.c_str(), 0755);
  setenv("SHELL", script.c_str(), 1);
  RecordingFrontEnd front_end;
  EXPECT_TRUE(run_shell(front_end));
  // The file is there only if run_shell waited for the script to finish writing it.
  EXPECT_EQ(read(path("ran")), "ran\n");
  EXPECT_EQ(front_end.log, "suspend resume ");
}

// While the shell runs the program ignores SIGINT and SIGQUIT, and it always ignores SIGPIPE and
// SIGXFSZ; the shell starts with all four at their defaults, as a shell of a terminal does.
TEST_F(PlatformShell, StartsWithTheSignalsTheProgramIgnoresAtTheirDefaults) {
  const std::string script = path("shell.sh");
  // $$ is the script's own process, so the status read is the shell's and not that of cat.
  write(script, "#!/bin/sh\ncat /proc/$$/status > '" + path("status") + "'\n");
  chmod(script.c_str(), 0755);
  setenv("SHELL", script.c_str(), 1);
  struct sigaction ignore {}, old_pipe {}, old_size {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Ignored signals stay ignored across exec, so without a reset before the start the shell would
  // inherit these two.
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigaction(SIGXFSZ, &ignore, &old_size);
  RecordingFrontEnd front_end;
  const bool ran = run_shell(front_end);
  // Restored before the first ASSERT, which would leave the function early.
  sigaction(SIGPIPE, &old_pipe, nullptr);
  sigaction(SIGXFSZ, &old_size, nullptr);
  ASSERT_TRUE(ran);
  const std::string status = read(path("status"));
  const size_t line = status.find("SigIgn:");
  ASSERT_NE(line, std::string::npos) << status;
  const unsigned long long ignored = std::stoull(status.substr(line + 7), nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGINT, 2, is 0x2 and SIGPIPE, 13, is 0x1000.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ})
    EXPECT_EQ(ignored & (1ULL << (sig - 1)), 0u) << sigabbrev_np(sig) << " is ignored";
}

TEST_F(PlatformShell, AShellThatCannotStartIsReportedAndTheTerminalTakenBack) {
  setenv("SHELL", path("no-such-shell").c_str(), 1);
  RecordingFrontEnd front_end;
  EXPECT_FALSE(run_shell(front_end));
  EXPECT_EQ(front_end.log, "suspend resume ");
}

}  // namespace
}  // namespace zenqaro
