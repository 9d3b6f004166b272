// The printer LPT1 of the stand-in PC as the report's printer route opens it: a file appended,
// a FIFO, a command's pipe.
#include "platform/devices/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "devices_fixture.h"
#include "support/held_command.h"
#include "support/stuck_printer.h"

namespace zenqaro {
namespace {

PlatformSettings printer_at(const std::string& target) {
  PlatformSettings s;
  s.printer = target;
  return s;
}

TEST_F(PlatformDevices, PrinterFileIsAppendedTo) {
  const std::string lpt = path("LPT1.PRN");
  write(lpt, "earlier\r\n");
  auto printer = open_printer(printer_at(lpt));
  printer->write("now\r\n");
  printer->close();
  EXPECT_EQ(read(lpt), "earlier\r\nnow\r\n");
}

TEST_F(PlatformDevices, PrinterThatCannotBeOpenedIsNotTurnedOn) {
  for (const std::string& target : {path("no/such/dir/LPT1.PRN"), folder(), std::string(), std::string("|")}) {
    try {
      open_printer(printer_at(target));
      ADD_FAILURE() << "opened " << target;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kPrinterNotTurnedOn) << target;
      EXPECT_STREQ(e.what(), "Printer not turned on");
    }
  }
}

// Every failing write is the device fault; a full disk is told apart only for the printer port.
TEST_F(PlatformDevices, PrinterOnAFullDiskIsNotTurnedOnAndSaysItRanOutOfRoom) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  auto full = open_printer(printer_at("/dev/full"));
  EXPECT_FALSE(full->ran_out_of_room());
  EXPECT_EQ(code_of([&] { full->write("x"); }), ErrorCode::kPrinterNotTurnedOn);
  EXPECT_TRUE(full->ran_out_of_room());
  auto gone = open_printer(printer_at("|exit 0"));
  EXPECT_EQ(code_of([&] {
              for (int i = 0; i < 1000; ++i) gone->write(std::string(4096, 'x'));
            }),
            ErrorCode::kPrinterNotTurnedOn);
  EXPECT_FALSE(gone->ran_out_of_room());
}

TEST_F(PlatformDevices, PrinterFifoWithoutAReaderFailsAtOnceInsteadOfHanging) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(code_of([&] { open_printer(printer_at(path("fifo"))); }), ErrorCode::kPrinterNotTurnedOn);
}

TEST_F(PlatformDevices, PrinterPipeHandsTheBytesToTheCommand) {
  const std::string out = path("spool.out");
  auto printer = open_printer(printer_at("|cat > '" + out + "'"));
  const std::string bytes = std::string("\x12\x1bM\r\nline\r\n\x0c\r\n", 13);
  printer->write(bytes);
  printer->close();
  EXPECT_EQ(read(out), bytes);
}

TEST_F(PlatformDevices, PrinterCommandThatEndsOrFailsIsNotTurnedOn) {
  {
    auto printer = open_printer(printer_at("|exit 0"));
    // The command has gone: writing into its pipe fails (EPIPE) rather than ending the program.
    const std::optional<ErrorCode> code = code_of([&] {
      for (int i = 0; i < 1000; ++i) printer->write(std::string(4096, 'x'));
      printer->close();
    });
    EXPECT_EQ(code, ErrorCode::kPrinterNotTurnedOn);
  }
  auto failing = open_printer(printer_at("|cat > /dev/null; exit 3"));
  failing->write("x");
  EXPECT_EQ(code_of([&] { failing->close(); }), ErrorCode::kPrinterNotTurnedOn);
}

// A command that stops reading and ends well, leaving part of the print-out in its pipe, has
// cut the print-out: the bytes fitted the pipe, so only the close can tell.
// The commands are held by the test until every byte is in their pipe.
TEST_F(PlatformDevices, PrinterCommandThatLeavesBytesUnreadIsNotTurnedOn) {
  {
    testing::HeldCommand held(folder());
    ASSERT_TRUE(held.ready());
    auto cut = open_printer(printer_at(held.printer("true", "head -c 100 > /dev/null")));
    cut->write(std::string(8000, 'x'));
    held.release();
    EXPECT_EQ(code_of([&] { cut->close(); }), ErrorCode::kPrinterNotTurnedOn);
  }
  // A slow command that reads everything is waited for, and is no fault: the close does not
  // end while the command reads nothing.
  testing::HeldCommand held(folder());
  ASSERT_TRUE(held.ready());
  const std::string out = path("slow.out");
  auto slow = open_printer(printer_at(held.printer("true", "cat > '" + out + "'")));
  slow->write(std::string(8000, 'y'));
  auto closed = std::async(std::launch::async, [&] { slow->close(); });
  ASSERT_TRUE(held.wait_for("held"));
  EXPECT_EQ(closed.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the close did not wait";
  held.release();
  closed.get();
  EXPECT_EQ(read(out), std::string(8000, 'y'));
}

// The signals a process ignores, from the mask its status in /proc gives; empty when the file
// holds no such line.
std::vector<int> ignored_signals(const std::string& status) {
  const size_t line = status.find("SigIgn:");
  std::vector<int> out;
  if (line == std::string::npos) return out;
  const unsigned long long mask = std::stoull(status.substr(line + 7), nullptr, 16);
  for (int sig = 1; sig <= 64; ++sig)
    if (mask & (1ULL << (sig - 1))) out.push_back(sig);
  return out;
}

// The program ignores SIGPIPE and SIGXFSZ, so that a write fails instead; a printer command
// starts with both at their defaults, as a command started from a shell does.
TEST_F(PlatformDevices, APrinterCommandStartsWithTheBrokenPipeAndFileSizeSignalsAtTheirDefaults) {
  struct sigaction ignore {}, old_pipe {}, old_size {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigaction(SIGXFSZ, &ignore, &old_size);
  const std::string status = path("status");
  auto printer = open_printer(printer_at("|cat > /dev/null; cat /proc/$$/status > '" + status + "'"));
  printer->write("x");
  printer->close();
  sigaction(SIGPIPE, &old_pipe, nullptr);
  sigaction(SIGXFSZ, &old_size, nullptr);
  const std::string text = read(status);
  ASSERT_NE(text.find("SigIgn:"), std::string::npos) << text;
  const std::vector<int> ignored = ignored_signals(text);
  for (int sig : {SIGPIPE, SIGXFSZ})
    EXPECT_EQ(std::find(ignored.begin(), ignored.end(), sig), ignored.end()) << sigabbrev_np(sig) << " is ignored";
}

struct TimeOutCase {
  const char* name;
  std::string reads_first;  // what the command does before it tells its group and sleeps
  size_t bytes;
  bool write_times_out;     // the bytes fill the pipe: the write itself times out
};
void PrintTo(const TimeOutCase& c, std::ostream* os) { *os << c.name; }

class PrinterCommandThatKeepsTheProgramWaiting : public PlatformDevices,
                                                 public ::testing::WithParamInterface<TimeOutCase> {};

// Within the settings' time-out: a command that takes nothing, or takes everything and does not
// end, has timed out (the device time-out, for every later write too), and its process group
// is ended. The printing runs apart from the test, which ends the command itself when the
// printer still waits after twenty seconds, far past the time-out.
TEST_P(PrinterCommandThatKeepsTheProgramWaiting, TimesOutAndIsEnded) {
  const TimeOutCase& c = GetParam();
  testing::StuckPrinterCommand command(folder());
  PlatformSettings settings = printer_at(command.target(c.reads_first));
  settings.printer_time_out = std::chrono::milliseconds(300);
  auto printer = open_printer(settings);
  struct Codes {
    std::optional<ErrorCode> write, later_write, close;
  };
  auto printing = std::async(std::launch::async, [&] {
    Codes codes;
    codes.write = code_of([&] { printer->write(std::string(c.bytes, 'x')); });
    if (codes.write) codes.later_write = code_of([&] { printer->write("y"); });
    codes.close = code_of([&] { printer->close(); });
    return codes;
  });
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never told its group";
  if (printing.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ::killpg(group, SIGKILL);
    FAIL() << "the printer still waits on a command that keeps it waiting";
  }
  const Codes codes = printing.get();
  EXPECT_EQ(codes.write, c.write_times_out ? std::optional(ErrorCode::kDeviceTimeout) : std::nullopt);
  if (c.write_times_out) {
    EXPECT_EQ(codes.later_write, ErrorCode::kDeviceTimeout) << "a printer that has timed out fails at once";
  }
  EXPECT_EQ(codes.close, ErrorCode::kDeviceTimeout);
  EXPECT_TRUE(printer->timed_out());
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrinterCommandThatKeepsTheProgramWaiting,
    ::testing::Values(TimeOutCase{"TakesNothingOfAPrintOutThatFitsThePipe", "", 2000, false},
                      TimeOutCase{"TakesNothingOfAPrintOutThatFillsThePipe", "", 200000, true},
                      TimeOutCase{"TakesEverythingAndDoesNotEnd", "cat > /dev/null; ", 200000, false}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro
