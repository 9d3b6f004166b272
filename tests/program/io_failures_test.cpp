// The I/O handler's messages and what the printer and disk-file routes do when a device or
// the disk fails: at set-up, in the middle of the report, and when the shell cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/io_handler.h"
#include "control/options.h"
#include "program/output_routes.h"
#include "program/program.h"
#include "support/chart_state_printers.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::TestMachine;

// Everything the screen showed: the rows that scrolled away, then the rows on it now.
std::vector<std::string> transcript(const TextScreen& screen) {
  std::vector<std::string> rows(screen.scrolled_rows().begin(), screen.scrolled_rows().end());
  for (int r = 1; r <= TextScreen::kRows; ++r) rows.push_back(screen.row_text(r));
  for (auto& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

// The rows from the first one holding `first` on, up to the end of the screen.
std::vector<std::string> rows_from(const std::vector<std::string>& rows, const std::string& first) {
  const auto at = std::find(rows.begin(), rows.end(), first);
  return at == rows.end() ? std::vector<std::string>{} : std::vector<std::string>(at, rows.end());
}

ChartState default_chart() {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  return chart;
}

// The lines a user meets when the printer or the disk fails; a condition of its own line only
// where the table has one, and then always as "** ERROR - " and the condition.
TEST(ControlIoHandler, MessageTable) {
  const std::pair<ErrorCode, std::string_view> cases[] = {
      {ErrorCode::kPrinterNotTurnedOn, "** ERROR - Printer not turned on"},
      {ErrorCode::kDeviceTimeout, "** ERROR - Device timeout"},
      {ErrorCode::kDiskFull, "** ERROR - Disk full"},
      {ErrorCode::kWriteProtected, "** ERROR - Disk is probably WRITE protected"},
      {ErrorCode::kBadFileName, "** ERROR - Bad file name"},
      {ErrorCode::kFileAlreadyExists, "** ERROR - File already exists"},
      // A missing file and a missing path read alike.
      {ErrorCode::kFileNotFound, "** ERROR - File or path not found"},
      {ErrorCode::kPathNotFound, "** ERROR - File or path not found"},
      // Conditions with no line of their own.
      {ErrorCode::kIllegalFunctionCall, ""},
      {ErrorCode::kTooManyFiles, ""},
      {static_cast<ErrorCode>(54), ""},
  };
  for (const auto& [code, message] : cases)
    EXPECT_EQ(io_error_message(code), message) << static_cast<int>(code);
  for (int code = 0; code <= 100; ++code) {
    const std::string_view message = io_error_message(static_cast<ErrorCode>(code));
    if (!message.empty()) {
      EXPECT_TRUE(message.starts_with("** ERROR - ")) << code << ": " << message;
    }
  }
}

TEST(ControlIoHandler, EmptyLineMessageAndTryAgainInTheCurrentColour) {
  struct Case {
    ErrorCode code;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {ErrorCode::kPrinterNotTurnedOn, {"", "** ERROR - Printer not turned on", "Try again."}},
      {static_cast<ErrorCode>(54), {"", "Try again."}},  // a condition with no line of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    TextScreen screen;
    screen.locate(4, 1);
    screen.write_line("ABC");  // the cursor waits at row 5
    screen.set_colour(10);
    report_io_error(screen, c.code);
    EXPECT_EQ(screen.row_text(4).substr(0, 4), "ABC ");
    for (size_t i = 0; i < c.lines.size(); ++i) {
      std::string row = screen.row_text(5 + static_cast<int>(i));
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, c.lines[i]);
    }
    EXPECT_EQ(screen.cell(5 + static_cast<int>(c.lines.size()) - 1, 1).colour, 10);
    EXPECT_EQ(screen.cursor_row(), 5 + static_cast<int>(c.lines.size()));
  }
}

TEST(ControlPrinterRoute, SetUpLineTakesOptions18And20) {
  TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.file("lpt1.prn");
  TestMachine m(std::string(20, ' '), settings);
  ChartState chart = default_chart();
  chart.options[18] = 27;
  chart.options[20] = 80;
  run_printer_route(chart, m.machine);
  EXPECT_EQ(read_file(settings.printer).substr(0, 5), std::string("\x1b\x1bP\r\n"));
}

TEST(ControlPrinterRoute, FailingSetUpLineTakesTheFailurePath) {
  // The full device accepts the open and refuses the first byte.
  PlatformSettings settings;
  settings.printer = "/dev/full";
  TestMachine m("k", settings);
  ChartState chart = default_chart();
  run_printer_route(chart, m.machine);
  const auto rows = rows_from(transcript(m.screen), "** ERROR - Printer not turned on");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"** ERROR - Printer not turned on", "Try again.", "",
                                      "Hit any key when ready to continue."}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Try again."), 1);
  EXPECT_EQ(m.screen.bell_count(), 0);
  EXPECT_EQ(m.input.peek(), EOF);
}

// Caps the size of the files this process writes, so that a disk (or a printer file) fills
// up at a chosen byte; writes beyond the cap fail instead of ending the process.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = saved_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  rlimit saved_{};
  sighandler_t old_handler_ = SIG_DFL;
};

TEST(ControlRouteFailure, DiskFullInTheMiddleOfTheReportEndsTheRoute) {
  TempDir dir;
  const std::string target = dir.file("question.rep");
  // The name, then one key for the failure path; nothing more may be read.
  TestMachine m(target + "\nk");
  ChartState chart = default_chart();
  {
    // Room for the space test (13 026 bytes) but not for the whole report.
    FileSizeCap cap(13100);
    run_disk_route(chart, m.machine);
  }
  // A cut report never takes the typed name, and the space-test file that held it goes.
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  const auto rows = rows_from(transcript(m.screen), "** ERROR - Disk full");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"** ERROR - Disk full", "Try again.", "",
                                      "Hit any key when ready to continue."}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Try again."), 1);
  EXPECT_EQ(m.input.peek(), EOF);
}

TEST(ControlRouteFailure, PrinterFailingInTheMiddleOfTheReportEndsTheRoute) {
  TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.file("lpt1.prn");
  TestMachine m("k", settings);
  ChartState chart = default_chart();
  {
    FileSizeCap cap(2000);
    run_printer_route(chart, m.machine);
  }
  EXPECT_EQ(read_file(settings.printer).size(), 2000u);
  const auto rows = rows_from(transcript(m.screen), "** ERROR - Printer not turned on");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"** ERROR - Printer not turned on", "Try again.", "",
                                      "Hit any key when ready to continue."}));
  EXPECT_EQ(m.input.peek(), EOF);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(ControlShellItem, ShellThatCannotStartIsReportedAndWaitsForAKey) {
  TempDir dir;
  ScopedEnv shell("SHELL", dir.file("no-such-shell"));
  TestMachine m("k");
  run_shell_item(m.machine);
  const auto rows = transcript(m.screen);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
            (std::vector<std::string>{"", "Type 'EXIT', <RETURN> to go back to Zenqaro.",
                                      "The command interpreter could not be started.",
                                      "Hit any key when ready to continue.", ""}));
  EXPECT_EQ(m.input.peek(), EOF);
  EXPECT_EQ(m.screen.bell_count(), 0);
}

}  // namespace
}  // namespace zenqaro
