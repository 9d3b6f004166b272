// What SHIFT-PrtSc hands the print-screen service for each screen, and a request raised with
// no handler at the rendezvous.
#include <gtest/gtest.h>

#include "platform/print_screen/print_screen_key.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/print_screen/printer_port.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

// A null graphics screen selects the text screen.
TEST(PlatformPrintScreenRequest, TheTextScreenIsModeThreeWithItsRows) {
  TextScreen text;
  text.locate(3, 32);
  text.write("ZENQARO MENU");
  const PrintScreenRequest r = print_screen_request_for(text, nullptr);
  EXPECT_EQ(r.video_mode(), 3);
  // Rows and columns count from 1 but substr counts from 0, so column 32 is index 31.
  EXPECT_EQ(r.text_row(3).substr(31, 12), "ZENQARO MENU");
}

TEST(PlatformPrintScreenRequest, GraphicsScreensCarryTheirModeDotsAndText) {
  // Pairs each graphics mode with the BIOS video mode number that the request must carry.
  const std::pair<GraphicsMode, int> cases[] = {{GraphicsMode::kTwoColour640x200, 6},
                                                {GraphicsMode::kColour640x350, 16},
                                                {GraphicsMode::kMono720x348, 7}};
  // Left blank throughout, so the text found in a request below can only have come from the
  // graphics screen.
  TextScreen text;
  for (const auto& [mode, bios_mode] : cases) {
    GraphicsScreen g(mode);
    g.plot(10, 20, 1);
    g.locate(21, 65);
    g.write("Hit");
    const PrintScreenRequest r = print_screen_request_for(text, &g);
    EXPECT_EQ(r.video_mode(), bios_mode);
    EXPECT_EQ(r.read_dot(10, 20), 1) << bios_mode;
    EXPECT_EQ(r.read_dot(11, 20), 0) << bios_mode;
    EXPECT_EQ(r.read_dot(0, g.height() + 2), 0) << bios_mode;  // rows past the screen read 0
    // Column 65 is index 64 in the row.
    EXPECT_EQ(r.text_row(21).substr(64, 3), "Hit") << bios_mode;
  }
}

TEST(RaisePrintScreen, WithNoHandlerTheBiosPrintsTheTextScreenHere) {
  testing::TempDir folder;
  // A rendezvous inside a fresh folder keeps the test away from a handler that may be running for
  // this user.
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path().string(), ::geteuid());
  PlatformSettings settings;
  settings.printer = folder.file("LPT1.PRN");
  // The request carries graphics, yet without a handler only its text rows reach the printer.
  PrintScreenRequest request = PrintScreenRequest::for_graphics(6, 640, 200);
  request.set_text_row(1, "WHEEL");
  const PrintScreenResult result = raise_print_screen(request, settings, rendezvous);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  EXPECT_FALSE(result.by_resident_handler);
  // A line break comes first, then all 25 rows with one each, blank or not: 2 + 7 + 24 * 2 = 57
  // bytes.
  std::string expected = "\r\nWHEEL\r\n";
  for (int row = 2; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(testing::read_file(settings.printer), expected);
}

TEST(RaisePrintScreen, AStaleSocketCountsAsNoHandler) {
  testing::TempDir folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path().string(), ::geteuid());
  // The folder must exist before bind can create the socket file in it.
  prepare_rendezvous_folder(rendezvous);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, rendezvous.socket_path.c_str());
  // Bound but never listened on: closing the descriptor leaves the socket file behind with nobody
  // to accept, as a handler that died would.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  EXPECT_EQ(read_print_screen_vector(rendezvous).address, kBiosPrintScreen);
  PlatformSettings settings;
  // A printer that can't be opened shows who did the work: its status can only come back if the
  // request fell through to the BIOS routine in this process.
  settings.printer = "/nonexistent-folder/LPT1.PRN";
  const PrintScreenResult result = raise_print_screen(PrintScreenRequest(), settings, rendezvous);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(result.printer_status, printer_status::kNotResponding);
  EXPECT_FALSE(result.by_resident_handler);
}

}  // namespace
}  // namespace zenqaro
