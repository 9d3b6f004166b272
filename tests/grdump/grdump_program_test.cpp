// The grdump program as a user meets it: installed, found installed, serving a dump from a
// client, killed and installed again. Every handler a test starts is stopped by the fixture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/print_screen/print_screen_key.h"
#include "support/held_command.h"
#include "support/proc_file.h"
#include "support/pseudo_terminal.h"
#include "support/stuck_printer.h"

namespace zenqaro {
namespace {

const std::string kBanner =
    "\r\nToshiba 1351 Printer Graphics Screen Dump\r\n"
    "For the IBM-PC and compatible micro-computers.\r\n\n";

struct ProgramRun {
  int exit_status = -1;
  std::string out;
};

// True while the process runs (a zombie no one reaps has ended).
bool running(pid_t pid) {
  const std::string text = testing::read_proc_file("/proc/" + std::to_string(pid) + "/stat");
  const size_t close_paren = text.rfind(')');
  if (close_paren == std::string::npos || close_paren + 2 >= text.size()) return false;
  const char state = text[close_paren + 2];
  return state != 'Z' && state != 'X';
}

// Waits until the process has ended (it need not be this process's child); false when it still
// runs after `limit`, a guard against a hang rather than a measure of speed.
bool wait_until_ended(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return !running(pid);  // gone already
  pollfd ended{fd, POLLIN, 0};
  const bool done = ::poll(&ended, 1, static_cast<int>(limit.count())) > 0;
  ::close(fd);
  return done;
}

class GrdumpProgram : public ::testing::Test {
 protected:
  GrdumpProgram() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grdump-e2e-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    rendezvous_ = print_screen_rendezvous_in(folder_, ::geteuid());
    printer_file_ = folder_ + "/LPT1.PRN";
    printer_target_ = printer_file_;
    client_settings_.printer = folder_ + "/CLIENT.PRN";  // used only when no handler answers
  }
  ~GrdumpProgram() override {
    stop_every_handler(SIGKILL);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  ProgramRun grdump(const std::vector<std::string>& args = {}) {
    std::vector<std::string> env_text = {"XDG_RUNTIME_DIR=" + folder_,
                                         "ZENQARO_PRINTER=" + printer_target_, "PATH=/usr/bin:/bin"};
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string binary = GRDUMP_BINARY;
    std::vector<std::string> argv_text = {binary};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ProgramRun run;
    if (rc != 0) {
      ::close(out[0]);
      ADD_FAILURE() << "cannot start " << binary;
      return run;
    }
    // Read to the end: the resident process lets go of the pipe when it detaches.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      pollfd readable{out[0], POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
        ADD_FAILURE() << "grdump's output did not end";
        break;
      }
      char buffer[4096];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (const pid_t handler = read_print_screen_vector(rendezvous_).handler_pid; handler > 0)
      started_.push_back(handler);
    return run;
  }

  // Signals every handler this test started and waits until they have ended.
  void stop_every_handler(int signal) {
    for (pid_t pid : started_) {
      if (running(pid)) ::kill(pid, signal);
    }
    for (pid_t pid : started_) {
      if (!wait_until_ended(pid)) {
        ADD_FAILURE() << "handler " << pid << " did not end; killing it";
        ::kill(pid, SIGKILL);
      }
    }
    started_.clear();
  }

  size_t printer_file_size() const {
    struct stat st {};
    return ::stat(printer_file_.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }

  std::string folder_;
  Rendezvous rendezvous_;
  std::string printer_file_;
  std::string printer_target_;  // the handler's LPT1: the printer file unless a test says
  PlatformSettings client_settings_;
  std::vector<pid_t> started_;
};

TEST_F(GrdumpProgram, InstallsOnceDumpsAndInstallsAgainAfterBeingKilled) {
  const ProgramRun first = grdump();
  EXPECT_EQ(first.out, kBanner + "\r\nInstalled.\r\n");
  EXPECT_EQ(first.exit_status, 0);
  ASSERT_EQ(started_.size(), 1u);

  const ProgramRun second = grdump();
  EXPECT_EQ(second.out, kBanner + "\r\nAlready installed\r\n");

  const PrintScreenResult result = raise_print_screen(
      PrintScreenRequest::for_graphics(kVideoModeTwoColour, 640, 200), client_settings_,
      rendezvous_);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::dumped);
  EXPECT_EQ(printer_file_size(), 174360u);
  EXPECT_FALSE(std::filesystem::exists(client_settings_.printer));

  // Killed outright, it leaves its socket behind: the next run takes it over.
  stop_every_handler(SIGKILL);
  EXPECT_TRUE(std::filesystem::exists(rendezvous_.socket_path));
  EXPECT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
  EXPECT_EQ(grdump().out, kBanner + "\r\nAlready installed\r\n");
}

TEST_F(GrdumpProgram, TerminatedCleanlyItRemovesItsSocket) {
  EXPECT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
  stop_every_handler(SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(rendezvous_.socket_path));
  // With no handler, SHIFT-PrtSc prints the text screen in the caller.
  PrintScreenRequest text;
  text.set_text_row(1, "MENU");
  const PrintScreenResult result = raise_print_screen(text, client_settings_, rendezvous_);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  EXPECT_FALSE(result.by_resident_handler);
  EXPECT_TRUE(std::filesystem::exists(client_settings_.printer));
  EXPECT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
}

// Zenqaro's wheel on the two-colour screen with the print-screen key (F12, NUL 134 in a headless
// run): the resident grdump prints the graphics dump; on the menu's text screen the request goes
// on to the BIOS's text print, which grdump chains to.
TEST_F(GrdumpProgram, ZenqarosPrintScreenKeyOnTheWheelMakesGrdumpDumpIt) {
  ASSERT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
  const std::string answers = folder_ + "/answers.txt";
  std::ofstream(answers, std::ios::binary)
      << std::string("xWill I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r") +
             "1JOB?\n" + std::string("\0\x86", 2) + " " + std::string("\0\x86", 2) + "7";
  std::ofstream(folder_ + "/OPTIONS.FIL").close();
  std::vector<std::string> env_text = {"XDG_RUNTIME_DIR=" + folder_, "ZENQARO_ADAPTER=cga",
                                       "ZENQARO_SCREENS=" + folder_,
                                       "ZENQARO_PRINTER=" + folder_ + "/ZENQARO.PRN",
                                       "ZENQARO_CLOCK=14:45:00", "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string binary = ZENQARO_BINARY;
  char* argv[] = {binary.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, answers.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(printer_file_, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(printed.size(), 174360u);
  EXPECT_EQ(printed.substr(0, 4), "\x1bL06");
  EXPECT_EQ(printed.substr(174356, 4), "\x1bL08");
  // Then the text screen: the menu.
  EXPECT_NE(printed.find("ZENQARO MENU", 174360), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/ZENQARO.PRN"));
}

// Killed or stopped while a dump waits on a printer command that has read one byte and reads
// no more until the test lets it (the dump, 174 360 bytes, fills the pipe and waits in the
// middle): the handler ends without waiting for the printer, the client that raised the request
// is let go and goes on, and after SIGKILL the printer command, let go, finds its pipe closed
// (nothing of the handler holds it) and ends.
TEST_F(GrdumpProgram, StoppedInTheMiddleOfADumpItEndsAndTheClientGoesOn) {
  for (int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGKILL");
    testing::HeldCommand command(folder_);
    ASSERT_TRUE(command.ready());
    printer_target_ = command.printer("head -c 1 > /dev/null");
    ASSERT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
    ASSERT_EQ(started_.size(), 1u);
    const pid_t handler = started_.front();

    auto client = std::async(std::launch::async, [&] {
      return raise_print_screen(PrintScreenRequest::for_graphics(kVideoModeTwoColour, 640, 200),
                                client_settings_, rendezvous_);
    });
    ASSERT_TRUE(command.wait_for("held")) << "the printer command never got a byte";
    EXPECT_EQ(client.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the client was answered before the dump could end";

    ::kill(handler, sig);
    // The command reads nothing until it is let go: a handler that waited for the printer would
    // never end.
    EXPECT_TRUE(wait_until_ended(handler)) << "the stop waited for the printer";
    ASSERT_EQ(client.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the client waited on";
    EXPECT_NE(client.get().outcome, PrintScreenOutcome::dumped);
    if (sig == SIGTERM) {
      EXPECT_FALSE(std::filesystem::exists(rendezvous_.socket_path));
    }
    started_.clear();

    // Stopped by SIGTERM, the handler ends its printer command with it (see the test below);
    // killed outright it cannot, and the command, let go, finds its pipe closed.
    if (sig == SIGKILL) {
      command.release();
      EXPECT_TRUE(command.wait_for("done")) << "the printer command's pipe stayed open";
    }
  }
}

// Stopped while its printer command takes nothing, grdump ends that command's whole process
// group with it: no sleeper is left behind, and the client goes on.
TEST_F(GrdumpProgram, StoppedWhileItsPrinterTakesNothingItEndsThePrinterCommand) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    testing::StuckPrinterCommand command(folder_);
    printer_target_ = command.target();
    ASSERT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
    ASSERT_EQ(started_.size(), 1u);
    const pid_t handler = started_.front();
    PrintScreenResult result;
    std::thread client([&] {
      result = raise_print_screen(PrintScreenRequest::for_graphics(kVideoModeTwoColour, 640, 200),
                                  client_settings_, rendezvous_);
    });
    const pid_t group = command.wait_started();
    ::kill(handler, sig);
    client.join();  // answered, or let go as the handler hangs up
    EXPECT_NE(result.outcome, PrintScreenOutcome::dumped);
    stop_every_handler(0);  // waits until it has ended
    ASSERT_GT(group, 0) << "the printer command never started";
    EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left";
  }
}

// Zenqaro waiting for a dump whose printer takes nothing: Ctrl-C on its terminal, SIGINT and
// SIGTERM end it at once, and the terminal is given back as it was.
TEST_F(GrdumpProgram, ZenqaroWaitingForAStuckDumpEndsAtOnceOnCtrlCAndTheEndingSignals) {
  struct Case {
    const char* name;
    const char* typed;  // nothing: the signal is sent
    int sig;
  };
  for (const Case& c : {Case{"CtrlC", "\x03", SIGINT}, Case{"SIGINT", nullptr, SIGINT},
                        Case{"SIGTERM", nullptr, SIGTERM}}) {
    SCOPED_TRACE(c.name);
    testing::StuckPrinterCommand command(folder_);
    printer_target_ = command.target();
    ASSERT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
    std::ofstream(folder_ + "/OPTIONS.FIL", std::ios::binary) << "0\r\n";
    const std::string folder = folder_;
    testing::ChildOnTerminal zenqaro([&folder] {
      setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
      setenv("ZENQARO_CLOCK", "14:45:00", 1);
      setenv("ZENQARO_PRINTER", (folder + "/ZENQARO.PRN").c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      if (chdir(folder.c_str()) != 0) _exit(96);
      execl(ZENQARO_BINARY, ZENQARO_BINARY, static_cast<char*>(nullptr));
    });
    if (!zenqaro.started()) GTEST_SKIP() << "no pseudo-terminal on this system";
    zenqaro.go();
    ASSERT_TRUE(zenqaro.wait_for("Press any key to continue")) << zenqaro.output();
    zenqaro.type("\x1b[24~");  // F12, the print-screen key
    // The text screen goes on to the BIOS print in grdump, whose printer takes nothing.
    ASSERT_GT(command.wait_started(), 0) << "the print-screen never reached grdump's printer";
    if (c.typed)
      zenqaro.type(c.typed);
    else
      zenqaro.send(c.sig);
    EXPECT_EQ(zenqaro.wait_end(std::chrono::seconds(5)), 128 + c.sig) << "Zenqaro waited on";
    EXPECT_TRUE(zenqaro.settings_as_before());
    stop_every_handler(SIGTERM);
  }
}

TEST_F(GrdumpProgram, HelpVersionAndArguments) {
  const ProgramRun help = grdump({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("Usage: grdump"), std::string::npos);
  EXPECT_EQ(grdump({"--version"}).out, "grdump 2.02\n");
  EXPECT_EQ(grdump({"now"}).exit_status, 2);
  EXPECT_TRUE(started_.empty());
}

// The stop command of grdump's page, as a user types it where USER is not set: it names one
// process, a grdump of this user. (kill is replaced by echo, so that the test stops only what
// it started.)
TEST_F(GrdumpProgram, ThePagesStopCommandNamesOneHandlerWithoutUser) {
  const std::string page_path =
      (std::filesystem::path(__FILE__).parent_path() / "../../man/grdump.1.in").string();
  std::ifstream page_file(page_path);
  const std::string page((std::istreambuf_iterator<char>(page_file)), {});
  const size_t at = page.find("\nkill ");
  ASSERT_NE(at, std::string::npos) << "no stop command in " << page_path;
  std::string command = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
  for (size_t dash; (dash = command.find("\\-")) != std::string::npos;) command.erase(dash, 1);
  EXPECT_EQ(grdump().out, kBanner + "\r\nInstalled.\r\n");
  const std::string script = "kill() { echo \"$@\"; }; " + command;
  const std::string shell = "env -u USER sh -c '" + script + "' 2>&1";
  // Other tests start and stop grdumps of this user meanwhile: the newest one the command names
  // may have ended before its name is read. Such a run tells nothing, and is run again.
  std::string named, name;
  for (int attempt = 0; attempt < 20 && name.empty(); ++attempt) {
    FILE* out = ::popen(shell.c_str(), "r");
    ASSERT_NE(out, nullptr);
    named.clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) named += buffer;
    ::pclose(out);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.find_first_not_of("0123456789\n"), std::string::npos) << command << " gave: " << named;
    EXPECT_EQ(named.find('\n'), named.size() - 1) << "one process: " << named;
    name = testing::read_proc_file("/proc/" + named.substr(0, named.size() - 1) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
  }
  EXPECT_EQ(name, "grdump");
  stop_every_handler(SIGTERM);
}

}  // namespace
}  // namespace zenqaro
