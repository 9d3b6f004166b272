// The printer LPT1 of the stand-in PC as the report's printer route opens it: a file appended,
// a FIFO, a command's pipe.
#include "platform/devices/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "devices_fixture.h"
#include "support/held_command.h"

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

}  // namespace
}  // namespace zenqaro
