// How a headless run of the program ended, told by its exit status: 0 after menu item 7, 130
// when the user broke off (Ctrl-C, or the end of the answers), 128 + n after a signal n, and 1
// when its screens could not be written. Ctrl-C on a terminal is in terminal_faults_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/in_temp_folder.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kBinary = ZENQARO_BINARY;
const std::string kChart = "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

class ExitStatus : public testing::InTempFolder {};

TEST_F(ExitStatus, TellsHowAHeadlessRunEnded) {
  struct Case {
    const char* what;
    std::string answers;
    const char* output;  // the shell's redirection of standard output
    int status;
  };
  const Case cases[] = {
      {"menu item 7", "x" + kChart + "7", "> screens.txt", 0},
      {"the answers run out at the title", "x", "> screens.txt", 130},
      {"the answers run out in the report's pauses", "x" + kChart + "2kk", "> screens.txt", 130},
      {"Ctrl-C in the dialog", "x" + std::string("Will I\x03"), "> screens.txt", 130},
      {"a full standard output", "x" + kChart + "7", "> /dev/full", 1},
      {"a closed standard output", "x" + kChart + "7", ">&-", 1},
      {"a closed standard output, broken off", "x", ">&-", 1},
  };
  for (const Case& c : cases) {
    write_file("answers.txt", c.answers);
    const std::string command = kBinary + " < answers.txt " + c.output + " 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what << ": " << read_file("errors.txt");
    if (c.status == 1) {
      EXPECT_NE(read_file("errors.txt").find("the screens could not be written"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(read_file("errors.txt"), "") << c.what;
    }
  }
  // A closed standard output is not handed to a file the program opens: the printer gets the
  // report only.
  write_file("answers.txt", "x" + kChart + "3" + "7");
  EXPECT_EQ(WEXITSTATUS(std::system((kBinary + " < answers.txt >&- 2> /dev/null").c_str())), 1);
  EXPECT_EQ(read_file("LPT1.PRN").find("ZENQARO MENU"), std::string::npos);
  EXPECT_NE(read_file("LPT1.PRN").find("Will I get the job?"), std::string::npos);
}

// The program waits for its next answer on a pipe the test holds; a signal sent then ends it
// with 128 + the signal's number.
TEST_F(ExitStatus, ASignalEndsTheRunWith128PlusItsNumber) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1}) {
    SCOPED_TRACE(sig);
    int answers[2], screens[2];
    ASSERT_EQ(pipe2(answers, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(screens, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(answers[0], STDIN_FILENO);
      dup2(screens[1], STDOUT_FILENO);
      execl(kBinary.c_str(), kBinary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(answers[0]);
    close(screens[1]);
    // The title screen is written when the program waits for its key.
    std::string shown;
    char buffer[4096];
    while (shown.find("Press any key to continue") == std::string::npos) {
      pollfd p{screens[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 10000), 0) << "the title screen never came";
      const ssize_t n = read(screens[0], buffer, sizeof buffer);
      ASSERT_GT(n, 0);
      shown.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    close(answers[1]);
    close(screens[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  }
}

}  // namespace
}  // namespace zenqaro
