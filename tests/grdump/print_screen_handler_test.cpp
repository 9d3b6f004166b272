// The handler's guard and mode test: busy requests ignored, other modes chained with the status
// byte back at 0, CGA modes dumped.
#include "grdump/print_screen_handler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "recording_printer.h"

namespace zenqaro::grdump {
namespace {

struct Chain {
  int calls = 0;
  int status_seen = -1;
};

// Both arguments are captured by reference: they must outlive the returned handler, and the status
// is read when the chain is called, not when it is built.
PreviousHandler recording_chain(Chain& chain, const PrintScreenStatus& status) {
  return [&chain, &status] {
    ++chain.calls;
    chain.status_seen = status.value();
    return PrintScreenResult{PrintScreenOutcome::text_printed, 0x90, true};
  };
}

TEST(PrintScreenHandler, RequestWhileBusyIsIgnored) {
  PrintScreenStatus status;
  status.set(PrintScreenStatus::kBusy);
  RecordingPrinter printer;
  Chain chain;
  const PrintScreenResult result = handle_print_screen(
      PrintScreenRequest::for_graphics(6, 640, 200), printer, status, recording_chain(chain, status));
  EXPECT_EQ(result.outcome, PrintScreenOutcome::ignored_busy);
  EXPECT_TRUE(printer.bytes.empty());
  EXPECT_EQ(chain.calls, 0);
  EXPECT_EQ(status.value(), PrintScreenStatus::kBusy);  // the dump in progress keeps it
}

struct ModeCase {
  const char* name;
  int mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class OtherMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OtherMode, ChainsToThePreviousHandlerWithTheStatusByteBackAtZero) {
  PrintScreenStatus status;
  RecordingPrinter printer;
  Chain chain;
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(GetParam().mode, 640, 200);
  screen.set_dot(0, 0, 1);
  const PrintScreenResult result =
      handle_print_screen(screen, printer, status, recording_chain(chain, status));
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  EXPECT_EQ(chain.calls, 1);
  EXPECT_EQ(chain.status_seen, 0);
  EXPECT_TRUE(printer.bytes.empty());  // nothing of the graphics dump
  EXPECT_EQ(status.value(), 0);
}

// Modes 3 and 7 lie directly on either side of the dumped range 4 to 6.
INSTANTIATE_TEST_SUITE_P(
    Modes, OtherMode,
    ::testing::Values(ModeCase{"text40", 1}, ModeCase{"text80", 3}, ModeCase{"mono", 7},
                      ModeCase{"ega16", 16}, ModeCase{"high_byte", 0xFF}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(PrintScreenHandler, DumpsACgaScreenAndEndsIdle) {
  for (int mode : {4, 5, 6}) {
    PrintScreenStatus status;
    RecordingPrinter printer;
    Chain chain;
    const PrintScreenResult result =
        handle_print_screen(PrintScreenRequest::for_graphics(mode, mode == 6 ? 640 : 320, 200),
                            printer, status, recording_chain(chain, status));
    EXPECT_EQ(result.outcome, PrintScreenOutcome::dumped) << "mode " << mode;
    // 4 start bytes, 34 bands of 6 + 5120 + 2 bytes and 4 end bytes; 5120 is 640 columns of 8
    // bytes or 320 of 16.
    EXPECT_EQ(printer.bytes.size(), 174360u) << "mode " << mode;
    EXPECT_EQ(chain.calls, 0);
    EXPECT_EQ(status.value(), 0);
  }
}

// The stand-in printer's last block reaches the printer before the dump counts as done.
class FailingDrain : public RecordingPrinter {
 public:
  // Every byte is still taken as ready, so the failure can come only from here.
  uint8_t drain() override { return printer_status::kPaperOut; }
};

TEST(PrintScreenHandler, AFailureFoundWhenDrainingStopsTheDump) {
  PrintScreenStatus status;
  FailingDrain printer;
  const PrintScreenResult result =
      handle_print_screen(PrintScreenRequest::for_graphics(6, 640, 200), printer, status,
                          [] { return PrintScreenResult{}; });
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(result.printer_status, printer_status::kPaperOut);
  EXPECT_EQ(status.value(), 0);
}

}  // namespace
}  // namespace zenqaro::grdump
