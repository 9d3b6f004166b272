// The printer BIOS's status bytes on real printer targets.
#include "platform/print_screen/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <ostream>
#include <string>

#include "support/stuck_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

TEST(PrinterPort, TakesBytesWithTheReadyStatusAndAppendsThemToTheFile) {
  testing::TempDir folder;
  PlatformSettings settings;
  settings.printer = folder.file("LPT1.PRN");
  std::ofstream(settings.printer, std::ios::binary) << "earlier";
  {
    PrinterPort port(settings, 4);
    for (char c : std::string("\x1bL06 bytes"))
      EXPECT_EQ(port.print_character(static_cast<uint8_t>(c)), printer_status::kReady);
    EXPECT_EQ(port.close(), printer_status::kReady);
  }
  EXPECT_EQ(testing::read_file(settings.printer), "earlier\x1bL06 bytes");
}

struct TargetCase {
  const char* name;
  std::string target;
  uint8_t status;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class FailingPrinterTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FailingPrinterTarget, GivesItsStatusAndKeepsItForEveryLaterByte) {
  PlatformSettings settings;
  settings.printer = GetParam().target;
  PrinterPort port(settings, 8);
  uint8_t status = printer_status::kReady;
  for (int i = 0; i < 64 && !printer_failed(status); ++i) status = port.print_character('x');
  if (!printer_failed(status)) status = port.drain();
  EXPECT_EQ(status, GetParam().status);
  EXPECT_EQ(port.print_character('y'), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailingPrinterTarget,
    ::testing::Values(TargetCase{"MissingFolder", "/nonexistent-folder/LPT1.PRN",
                                 printer_status::kNotResponding},
                      TargetCase{"MissingDevice", "/dev/zenqaro-no-such-printer",
                                 printer_status::kNotResponding},
                      TargetCase{"AFolder", "/tmp", printer_status::kNotResponding},
                      TargetCase{"FullDisk", "/dev/full", printer_status::kPaperOut},
                      TargetCase{"EmptyCommand", "|  ", printer_status::kNotResponding}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(PrinterPort, FirstByteToAMissingPrinterFailsAtOnce) {
  PlatformSettings settings;
  settings.printer = "/nonexistent-folder/LPT1.PRN";
  PrinterPort port(settings);
  EXPECT_EQ(port.print_character('x'), printer_status::kNotResponding);
}

TEST(PrinterPort, PipesToACommand) {
  testing::TempDir folder;
  PlatformSettings settings;
  settings.printer = "|cat > '" + folder.file("SPOOL") + "'";
  {
    PrinterPort port(settings);
    for (char c : std::string("spooled")) port.print_character(static_cast<uint8_t>(c));
    EXPECT_EQ(port.close(), printer_status::kReady);
  }
  EXPECT_EQ(testing::read_file(folder.file("SPOOL")), "spooled");
  settings.printer = "|cat > /dev/null; exit 3";
  PrinterPort failing(settings);
  failing.print_character('x');
  EXPECT_EQ(failing.close(), printer_status::kNotResponding);
}

// ---- Printers that keep the port waiting ---------------------------------------------------

using std::chrono::milliseconds;
using testing::StuckPrinterCommand;

// Prints `count` bytes after the first one, as long as the printer takes them, and closes the
// port: the status of the close. Run apart from the test, which ends the fake printer's process
// group itself when the port still waits after twenty seconds, far past every time-out here.
uint8_t print_and_close_or_give_up(PrinterPort& port, size_t count, pid_t group) {
  auto printing = std::async(std::launch::async, [&] {
    uint8_t status = printer_status::kReady;
    for (size_t i = 0; i < count && !printer_failed(status); ++i) status = port.print_character('x');
    return port.close();
  });
  if (printing.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the port still waits on a printer that takes nothing";
    if (group > 0) ::killpg(group, SIGKILL);
  }
  return printing.get();
}

struct StuckCase {
  const char* name;
  size_t bytes;     // printed after the first one
  bool break_off;   // the break descriptor ends the wait, before a time-out of a minute
};
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class PrinterPortOnACommandThatTakesNothing : public ::testing::TestWithParam<StuckCase> {};

// The print-out gives up with the time-out status whether its bytes fill the pipe (a graphics
// dump) or fit in it (a text screen), and the command with its process group is ended.
TEST_P(PrinterPortOnACommandThatTakesNothing, TimesOutAndEndsTheCommand) {
  testing::TempDir folder;
  StuckPrinterCommand command(folder.path().string());
  PlatformSettings settings;
  settings.printer = command.target();
  const int break_fd = ::eventfd(0, EFD_CLOEXEC);
  ASSERT_GE(break_fd, 0);
  const milliseconds time_out = GetParam().break_off ? milliseconds(60000) : milliseconds(300);
  {
    PrinterPort port(settings, 4096, PrinterWaitLimit{time_out, break_fd});
    ASSERT_EQ(port.print_character('x'), printer_status::kReady);  // opens the command
    const pid_t group = command.wait_started();
    ASSERT_GT(group, 0) << "the printer command never started";
    if (GetParam().break_off) {
      const uint64_t one = 1;
      ASSERT_EQ(::write(break_fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    EXPECT_EQ(print_and_close_or_give_up(port, GetParam().bytes, group), printer_status::kTimeOut);
    EXPECT_FALSE(StuckPrinterCommand::group_running(group)) << "the printer command was left running";
    EXPECT_EQ(port.print_character('y'), printer_status::kTimeOut);
  }
  ::close(break_fd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterPortOnACommandThatTakesNothing,
    ::testing::Values(StuckCase{"BytesFillThePipe", 200000, false},
                      StuckCase{"BytesFitInThePipe", 2000, false},
                      StuckCase{"BrokenOffWhileTheBytesFillThePipe", 200000, true},
                      StuckCase{"BrokenOffWhileTheBytesFitInThePipe", 2000, true}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

// The time-out counts from the last byte taken: a command that reads on slowly, with pauses
// shorter than the time-out but longer than it all together, gets the whole print-out.
TEST(PrinterPort, ACommandThatReadsSlowlyIsWaitedFor) {
  testing::TempDir folder;
  PlatformSettings settings;
  settings.printer = "|{ for i in 1 2 3 4 5 6 7 8 9 10; do sleep 0.25; head -c 16384; done; } > '" +
                     folder.file("SPOOL") + "'";
  PrinterPort port(settings, 4096, PrinterWaitLimit{milliseconds(1500), -1});
  uint8_t status = printer_status::kReady;
  for (int i = 0; i < 10 * 16384 && !printer_failed(status); ++i) status = port.print_character('x');
  EXPECT_EQ(status, printer_status::kReady);
  EXPECT_EQ(port.close(), printer_status::kReady);
  EXPECT_EQ(testing::read_file(folder.file("SPOOL")).size(), 10u * 16384u);
}

// A FIFO whose reader takes nothing is a printer that times out, as a command is.
TEST(PrinterPort, AFifoWhoseReaderTakesNothingTimesOut) {
  testing::TempDir folder;
  PlatformSettings settings;
  settings.printer = folder.file("LPT1");
  ASSERT_EQ(::mkfifo(settings.printer.c_str(), 0600), 0);
  const int reader = ::open(settings.printer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PrinterPort port(settings, 4096, PrinterWaitLimit{milliseconds(300), -1});
  EXPECT_EQ(print_and_close_or_give_up(port, 200000, 0), printer_status::kTimeOut);
  ::close(reader);
}

}  // namespace
}  // namespace zenqaro
