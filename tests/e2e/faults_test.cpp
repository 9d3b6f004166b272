// The whole program where following its texts literally would lose data or print nonsense:
// the disk route's space-test file, signals in the middle of a report, a printer command that
// fails or talks, a file size limit, a terminal that cannot show the program, absurd years,
// latitudes and options, and typed letters outside ASCII.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/session.h"
#include "support/held_command.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::Ending;
using testing::read_file;
using testing::run_session;
using testing::TempDir;
using testing::write_file;

const std::string kBinary = ZENQARO_BINARY;

// A chart whose dialog takes `date` and `latitude` first; a refused reply is asked again and
// the standard one follows.
std::string chart_with(const std::string& date, const std::string& latitude) {
  return "Will I get the job?\n" + date + "\n02 SEP 1990\n2.45\nP\n5\n74.00\n" + latitude +
         "\n40.43\nP\n\r";
}
const std::string kChart = "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    here_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    write_file("OPTIONS.FIL", "0\r\n");
  }
  void TearDown() override { std::filesystem::current_path(here_); }
  // The names in the folder other than the options file and the test's own files, sorted.
  std::vector<std::string> new_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename().string();
      if (name != "OPTIONS.FIL" && name != "answers.txt" && name != "screens.txt" && name != "status.txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs the program itself on `answers` with `environment` (shell assignments) and `limits`
  // (shell ulimit options); returns its exit status.
  int run_binary(const std::string& answers, const std::string& environment = "",
                 const std::string& limits = "") {
    write_file("answers.txt", answers);
    // The screens go through a pipe, so that a file size limit holds for the program's own
    // files only.
    const std::string command = "(" + (limits.empty() ? "" : "ulimit " + limits + "; ") + environment +
                                " " + kBinary + " < answers.txt 2>&1; echo $? > status.txt) | cat > screens.txt";
    if (std::system(command.c_str()) != 0) return 1000;
    const std::string status = read_file("status.txt");
    std::filesystem::remove("status.txt");
    return status.empty() ? 1000 : std::atoi(status.c_str());
  }
  TempDir dir_;
  std::filesystem::path here_;
};

// What happens to a file or a folder, as inotify tells it, one event at a time.
class FileEvents {
 public:
  struct Event {
    uint32_t mask;
    std::string name;  // the file's name in a watched folder
  };
  FileEvents(const std::string& path, uint32_t mask) : fd_(inotify_init1(IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), mask) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileEvents() {
    if (fd_ >= 0) close(fd_);
  }
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;
  bool ready() const { return fd_ >= 0; }
  // The next event; nothing when none has come within `limit` (a guard against a hang, not a
  // measure of speed).
  std::optional<Event> next(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    if (events_.empty()) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return std::nullopt;
      alignas(inotify_event) char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        events_.push_back({e->mask, e->len > 0 ? std::string(e->name) : std::string()});
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
      if (events_.empty()) return std::nullopt;
    }
    Event e = events_.front();
    events_.pop_front();
    return e;
  }

 private:
  int fd_;
  std::deque<Event> events_;
};

// Single quotes around `text` for the shell.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// "nan" or "inf" as a word of its own, as a number that is not finite is printed ("nan D",
// "-nanM"); the dialog's "information" is no such word.
bool holds_a_number_it_cannot_show(const std::string& text) {
  static const std::regex kNotFinite("(^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$)");
  return std::regex_search(text, kNotFinite);
}

TEST_F(Faults, AUsersFileNamedLikeTheSpaceTestFileSurvivesTheDiskRoute) {
  write_file("AGE00000.000", "my own notes");
  EXPECT_EQ(run_session("x" + kChart + "4report.txt\n" + "7").ending, Ending::kItem7);
  EXPECT_EQ(read_file("AGE00000.000"), "my own notes");
  EXPECT_EQ(new_files(), (std::vector<std::string>{"AGE00000.000", "report.txt"}));
  EXPECT_EQ(read_file("report.txt").substr(0, 5), "\x12\x1bM\r\n");
}

// A write over the file size limit is a full disk, not the end of the program.
TEST_F(Faults, AFileSizeLimitIsAFullDiskAndLeavesNoSpaceTestFile) {
  EXPECT_EQ(run_binary("x" + kChart + "4report.txt\nk" + "7", "", "-f 8"), 0);
  const std::string screens = read_file("screens.txt");
  EXPECT_NE(screens.find("** ERROR - Disk full"), std::string::npos);
  EXPECT_NE(screens.find("7. Exit Zenqaro."), std::string::npos);
  EXPECT_TRUE(new_files().empty());
}

// A printer command that has gone away is a printer fault, not the end of the program; what a
// command says on its error output is shown before the menu comes back.
TEST_F(Faults, APrinterCommandThatFailsOrTalksIsShown) {
  struct Case {
    const char* what;
    std::string command;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Whether the report still fits the pipe before the command has gone depends on timing;
      // either way the program goes on.
      {"gone at once", "|exit 0", {}},
      {"not there", "|no-such-spooler-here",
       {"** ERROR - Printer not turned on", "The printer command wrote:", "no-such-spooler-here"}},
      {"talking", "|cat > /dev/null; echo out of toner >&2",
       {"The printer command wrote:", "out of toner", "Hit any key when ready to continue."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_binary("x" + kChart + "3k7", "ZENQARO_PRINTER='" + c.command + "'"), 0) << c.what;
    const std::string screens = read_file("screens.txt");
    for (const std::string& text : c.shown) EXPECT_NE(screens.find(text), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(screens.rfind("7. Exit Zenqaro."), std::string::npos) << c.what;
  }
}

// Stops the program at each write into the space-test file until the report has begun there;
// then sends `sig`. The typed name must never hold a cut report, and the space-test file must go
// with the program. A run whose report was complete before the program could be stopped is tried
// again.
TEST_F(Faults, ASignalDuringTheReportLeavesNoPartialReport) {
  write_file("answers.txt", "x" + kChart + "4report.txt\n" + "7");
  const auto report_begun = [] {
    struct stat st {};
    return stat("AGE00000.000", &st) == 0 && st.st_size > 5 && st.st_size < 9000 &&
           read_file("AGE00000.000").substr(0, 3) == "\x12\x1bM";
  };
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    bool caught_in_the_middle = false;
    for (int attempt = 0; attempt < 20 && !caught_in_the_middle; ++attempt) {
      std::filesystem::remove("report.txt");
      FileEvents events(dir_.path().string(), IN_MODIFY | IN_MOVED_FROM | IN_DELETE);
      ASSERT_TRUE(events.ready());
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int in = open("answers.txt", O_RDONLY), out = open("/dev/null", O_WRONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execl(kBinary.c_str(), kBinary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      int status = 0;
      for (bool ended = false; !ended;) {
        const auto event = events.next();
        if (!event) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          FAIL() << "the space-test file was never written";
        }
        if (event->name != "AGE00000.000") continue;
        if ((event->mask & (IN_MOVED_FROM | IN_DELETE)) != 0) {
          // Renamed (the report was complete) or removed before the program could be stopped.
          waitpid(pid, &status, 0);
          break;
        }
        kill(pid, SIGSTOP);
        if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) break;
        ended = report_begun();
        if (ended) {
          caught_in_the_middle = true;
          kill(pid, sig);
        }
        kill(pid, SIGCONT);
      }
      if (caught_in_the_middle) {
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << status;
        EXPECT_TRUE(new_files().empty()) << "no partial report.txt";
      }
      EXPECT_FALSE(std::filesystem::exists("AGE00000.000"));
    }
    EXPECT_TRUE(caught_in_the_middle) << "the report was never caught in the middle";
  }
}

TEST_F(Faults, ATerminalThatCannotPlaceTheCursorIsRefusedClearly) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TERM", "dumb", 1);
    execl(kBinary.c_str(), kBinary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  char buf[1024];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) output.append(buf, static_cast<size_t>(n));
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("cannot show the program"), std::string::npos) << output;
}

TEST_F(Faults, AbsurdYearsAndPolarLatitudesAreAskedAgain) {
  struct Case {
    const char* date;
    const char* latitude;
  };
  const Case cases[] = {{"01 JAN -9e9", "90.00"}, {"21 NOV 1e8 ", "89.60"},
                        {"31 DEC 99E9", "-90.00"}, {"31 DEC 99D9", "-89.99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const auto s = run_session("x" + chart_with(c.date, c.latitude) + "4report.txt\n" + "7");
    EXPECT_EQ(s.ending, Ending::kItem7);
    const std::string report = read_file("report.txt");
    EXPECT_NE(report.find("02 SEP 1990"), std::string::npos);
    EXPECT_NE(report.find("40.43"), std::string::npos);
    EXPECT_FALSE(holds_a_number_it_cannot_show(report));
    EXPECT_FALSE(holds_a_number_it_cannot_show(s.screens));
    std::filesystem::remove("report.txt");
  }
}

TEST_F(Faults, HugeOptionsKeepTheirDefaultsAndNoNumberIsLost) {
  std::string options;
  for (int n = 1; n <= 23; ++n) options += (n % 2 ? "2e308" : "-1e300") + std::string("\r\n");
  write_file("OPTIONS.FIL", options);
  // 23 refused lines take a key each before the title screen.
  const auto s = run_session(std::string(23, 'k') + "x" + kChart + "4report.txt\n" + "2" +
                             std::string(10, 'k') + "7");
  EXPECT_EQ(s.ending, Ending::kItem7);
  const std::string report = read_file("report.txt");
  ASSERT_GT(report.size(), 5000u);
  EXPECT_FALSE(holds_a_number_it_cannot_show(report));
  EXPECT_FALSE(holds_a_number_it_cannot_show(s.screens));
  EXPECT_NE(s.screens.find("ERROR with options file named OPTIONS.FIL"), std::string::npos);
}

TEST_F(Faults, TheHouseSystemNoteStaysUnderTheMenu) {
  const auto s = run_session("x" + chart_with("02 SEP 1990", "80.00") + "7");
  EXPECT_EQ(s.ending, Ending::kItem7);
  EXPECT_EQ(s.screen.row_text(17).substr(0, 78),
            "Placidus houses are undefined at this latitude; Regiomontanus houses are used.");
  EXPECT_EQ(s.screen.cell(17, 1).colour, 14);
  EXPECT_EQ(s.screen.row_text(3).substr(31, 12), "ZENQARO MENU");
}

TEST_F(Faults, TypedLettersReachTheFileAsTheirPcBytes) {
  const auto s = run_session("xWird J\xC3\xB6rg kommen \xE2\x82\xAC?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r" +
                             std::string("4report.txt\n") + "7");
  EXPECT_EQ(s.ending, Ending::kItem7);
  const std::string report = read_file("report.txt");
  EXPECT_NE(report.find("Wird J\x94rg kommen ??"), std::string::npos);
}

// The texts of a run's screens from `first` on: each of `then` must follow the one before.
::testing::AssertionResult shown_in_order(const std::string& screens, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t found = screens.find(text, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << text << "\" does not follow; the screens:\n" << screens;
    at = found + text.size();
  }
  return ::testing::AssertionSuccess();
}

// Runs the program in a child process, as the user nobody when this test runs as root (root may
// write anywhere), and gives back every row its screen showed (the scrolled ones first), then
// the screens of the headless run at each wait for a key. A run that did not end by menu item 7
// ends the transcript with the child's status.
std::string transcript_as_a_user(const std::string& answers) {
  int rows[2];
  if (pipe(rows) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    close(rows[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const auto s = run_session(answers);
    std::string text;
    for (const std::string& row : s.screen.scrolled_rows()) text += row + "\n";
    for (int r = 1; r <= TextScreen::kRows; ++r) text += s.screen.row_text(r) + "\n";
    text += s.screens;
    const bool sent = write(rows[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(!sent ? 4 : s.ending == Ending::kItem7 ? 0 : 5);
  }
  close(rows[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(rows[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(rows[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "\n(the child ended with status " + std::to_string(status) + ")";
  return text;
}

// A folder the user may not write in: the space test is refused as write-protected (and each
// of its lines after it as a bad file channel), the menu comes back, nothing appears there.
TEST_F(Faults, AReadOnlyFolderIsWriteProtectedAndTheMenuComesBack) {
  std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
  std::filesystem::create_directory("locked");
  std::filesystem::permissions("locked", std::filesystem::perms(0555));
  const std::string shown = transcript_as_a_user("x" + kChart + "4locked/report.txt\nk" + "7");
  std::filesystem::permissions("locked", std::filesystem::perms(0755));
  EXPECT_TRUE(shown_in_order(shown, {"Input the name of your file: ? locked/report.txt",
                                     "** ERROR - Disk is probably WRITE protected", "Try again.",
                                     "** ERROR - Bad file name", "Try again.",
                                     "Hit any key when ready to continue.", "7. Exit Zenqaro."}));
  EXPECT_EQ(shown.find("(the child ended with status"), std::string::npos) << shown.substr(shown.size() - 60);
  EXPECT_TRUE(std::filesystem::is_empty("locked"));
}

// Starts the program stopped at its first instruction, on `answers`, and steps it in short
// slices until `moment` holds; then runs `act` with the program still stopped and lets it run
// to its end. Returns false when the program ended before the moment came.
bool act_at_the_moment(const std::string& answers, const std::function<bool()>& moment,
                       const std::function<void(pid_t)>& act, int* exit_status) {
  write_file("answers.txt", answers);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int in = open("answers.txt", O_RDONLY), out = open("screens.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    kill(getpid(), SIGSTOP);
    execl(kBinary.c_str(), kBinary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, WUNTRACED);
  bool caught = false;
  for (;;) {
    kill(pid, SIGCONT);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    kill(pid, SIGSTOP);
    if (waitpid(pid, &status, WUNTRACED) == pid && !WIFSTOPPED(status)) break;
    if (!caught && moment()) {
      caught = true;
      act(pid);
      kill(pid, SIGCONT);
      waitpid(pid, &status, 0);
      break;
    }
  }
  *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return caught;
}

// The user's own file of the typed name appears while the report is being written (after the
// space test): the final rename refuses it, the user's file stays as it was, the report is not
// left behind under any name, and the menu comes back.
TEST_F(Faults, AReportNameThatAppearsBeforeTheRenameIsNeverOverwritten) {
  bool caught = false;
  for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
    std::filesystem::remove("report.txt");
    int status = -1;
    caught = act_at_the_moment(
        "x" + kChart + "4report.txt\nk" + "7",
        [] {
          struct stat st {};
          return stat("AGE00000.000", &st) == 0 && st.st_size >= 3 &&
                 read_file("AGE00000.000").substr(0, 3) == "\x12\x1bM";
        },
        [](pid_t) { write_file("report.txt", "the user's own report"); }, &status);
    if (!caught) continue;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file("report.txt"), "the user's own report");
    EXPECT_EQ(new_files(), (std::vector<std::string>{"report.txt"}));
    EXPECT_TRUE(shown_in_order(read_file("screens.txt"),
                               {"** ERROR - File already exists", "Try again.",
                                "Hit any key when ready to continue.", "7. Exit Zenqaro."}));
  }
  EXPECT_TRUE(caught) << "the report was never caught before its rename";
}

// LPT1 is a named pipe whose reader goes away after 3000 bytes, in the middle of the report
// (the pipe holds one page, so the report cannot all fit in it): the printer is reported off
// and the menu comes back.
TEST_F(Faults, APrinterThatGoesAwayInTheMiddleOfTheReportIsReported) {
  ASSERT_EQ(mkfifo("lpt1", 0600), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    const int fd = open("lpt1", O_RDONLY | O_NONBLOCK);
    if (fd < 0 || fcntl(fd, F_SETPIPE_SZ, 4096) < 0) _exit(1);
    size_t taken = 0;
    char buffer[512];
    while (taken < 3000) {
      const ssize_t n = read(fd, buffer, std::min(sizeof buffer, 3000 - taken));
      if (n > 0) {
        taken += static_cast<size_t>(n);
      } else {
        usleep(10000);  // no writer yet, or nothing written yet
      }
    }
    _exit(0);
  }
  EXPECT_EQ(run_binary("x" + kChart + "3k" + "7", "ZENQARO_PRINTER=lpt1"), 0);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader did not take its 3000 bytes";
  EXPECT_TRUE(shown_in_order(read_file("screens.txt"),
                             {"** ERROR - Printer not turned on", "Try again.",
                              "Hit any key when ready to continue.", "7. Exit Zenqaro."}));
}

// A printer command that stops reading in the middle of the report and ends well: the report
// fitted its pipe, so every write went through, yet the print-out was cut. The command is held
// until the whole report lies in its pipe (watched through the command's own input), and reads
// only its first 2000 bytes then.
TEST_F(Faults, APrinterCommandThatEndsInTheMiddleOfTheReportIsReported) {
  const std::string answers = "x" + kChart + "3k" + "7";
  ASSERT_EQ(run_binary(answers, "ZENQARO_PRINTER='|cat > whole.prn'"), 0);
  const auto whole = static_cast<int>(read_file("whole.prn").size());
  std::filesystem::remove("whole.prn");
  ASSERT_GT(whole, 2000);
  ASSERT_LT(whole, 65536);  // what a pipe holds by default

  testing::HeldCommand held(dir_.path().string());
  ASSERT_TRUE(held.ready());
  const std::string input = (dir_.path() / "printer-input").string();
  // The link goes to a copy of the command's input: the shell's own input is the release FIFO
  // while it waits to be let go.
  const std::string printer =
      held.printer("exec 3<&0; ln -s /proc/$$/fd/3 " + shell_quoted(input), "head -c 2000 > /dev/null");
  int status = -1;
  std::thread program([&] { status = run_binary(answers, "ZENQARO_PRINTER=" + shell_quoted(printer)); });
  bool all_in_the_pipe = false;
  if (held.wait_for("held")) {
    FileEvents writes(input, IN_MODIFY);
    const int pipe = open(input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    for (int unread = 0; writes.ready() && pipe >= 0;) {
      if (ioctl(pipe, FIONREAD, &unread) != 0) break;
      if (unread >= whole) {
        all_in_the_pipe = true;
        break;
      }
      if (!writes.next()) break;
    }
    if (pipe >= 0) close(pipe);  // before the release: the command is to be the pipe's only reader
  }
  held.release();
  program.join();
  ASSERT_TRUE(all_in_the_pipe) << "the report never lay whole in the command's pipe";
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(shown_in_order(read_file("screens.txt"),
                             {"** ERROR - Printer not turned on", "Try again.",
                              "Hit any key when ready to continue.", "7. Exit Zenqaro."}));
}

}  // namespace
}  // namespace zenqaro
