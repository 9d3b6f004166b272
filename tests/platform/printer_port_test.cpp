// The printer BIOS's status bytes on real printer targets.
#include "platform/print_screen/printer_port.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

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

}  // namespace
}  // namespace zenqaro
