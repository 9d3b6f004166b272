// The BIOS's own print-screen of the text screen, and the status byte that guards it.
#include "platform/print_screen/bios_print_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zenqaro {
namespace {

class Recorder : public PrinterBios {
 public:
  // Counted from 0. The default is a length the string never reaches, so no byte fails.
  size_t fail_at = SIZE_MAX;
  std::string bytes;
  uint8_t print_character(uint8_t byte) override {
    // Compared before the byte is added, so the failing byte is recorded as well.
    const bool fail = bytes.size() == fail_at;
    bytes += static_cast<char>(byte);
    return fail ? printer_status::kNotResponding : printer_status::kReady;
  }
};

TEST(BiosPrintScreen, PrintsTheTextRowsWithoutTrailingBlanks) {
  TextScreen screen;
  screen.locate(1, 1);
  screen.write("HORARY CHART   ");
  // Three characters from column 78 fill columns 78 to 80, so this row has no trailing blanks to
  // drop.
  screen.locate(2, 78);
  screen.write("END");  // the whole row, ending in its last column
  PrintScreenRequest request = PrintScreenRequest::for_text_screen(screen);
  std::string row3(80, ' ');
  // A zero byte inside the row must come out as a blank: the text expected for row 3 is " A".
  row3[0] = '\0';
  row3[1] = 'A';
  request.set_text_row(3, row3);
  Recorder printer;
  PrintScreenStatus status;
  const PrintScreenResult result = bios_print_screen(request, printer, status);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  std::string expected = "\r\nHORARY CHART\r\n" + std::string(77, ' ') + "END\r\n A\r\n";
  // Rows 4 to 25 are blank, yet each still gives its line end.
  for (int row = 4; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(printer.bytes, expected);
  EXPECT_EQ(status.value(), PrintScreenStatus::kIdle);
}

TEST(BiosPrintScreen, StopsAtAFailingStatusAndMarksTheError) {
  PrintScreenRequest request;
  request.set_text_row(1, "ASCENDANT");
  Recorder printer;
  // Bytes 0 to 3 are CR, LF, A and S; byte 4, the C, is the one reported as not responding, and
  // nothing may follow it.
  printer.fail_at = 4;
  PrintScreenStatus status;
  const PrintScreenResult result = bios_print_screen(request, printer, status);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(printer.bytes, "\r\nASC");
  EXPECT_EQ(status.value(), PrintScreenStatus::kError);
  // An error left behind does not block the next print-screen.
  printer.fail_at = SIZE_MAX;
  EXPECT_EQ(bios_print_screen(request, printer, status).outcome, PrintScreenOutcome::text_printed);
}

TEST(BiosPrintScreen, IgnoresARequestWhileBusy) {
  Recorder printer;
  PrintScreenStatus status;
  // The test sets the busy mark itself, as if another print-screen were under way; the call must
  // then return without sending even the opening line end.
  status.set(PrintScreenStatus::kBusy);
  EXPECT_EQ(bios_print_screen(PrintScreenRequest(), printer, status).outcome,
            PrintScreenOutcome::ignored_busy);
  EXPECT_TRUE(printer.bytes.empty());
}

}  // namespace
}  // namespace zenqaro
