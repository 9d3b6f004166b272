// grdump: the resident graphics screen dump. Installs itself once as the print-screen handler
// of this user and prints the CGA graphics screens that SHIFT-PrtSc sends it on the printer.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "grdump/installation.h"
#include "platform/machine/program_arguments.h"

namespace {

// Turns one command-line run into an installation: arguments are answered first, then the
// environment is read into settings, and install gets these with two callbacks that write straight
// to the standard descriptors.
constexpr const char* kUsage =
    "Usage: grdump\n"
    "Installs the graphics screen dump as this user's print-screen handler and stays\n"
    "resident. From then on SHIFT-PrtSc in zenqaro prints the 640x200 two-colour and the\n"
    "320x200 four-colour screens as bit-image graphics for the 1351 printer; every other\n"
    "screen goes on to the BIOS print-screen, which prints the text screen.\n"
    "A second run only reports \"Already installed\". Stop the handler with SIGTERM\n"
    "(kill); running grdump again installs it again.\n"
    "\n"
    "The stand-in PC is configured by the environment at installation:\n"
    "  ZENQARO_PRINTER  where LPT1 goes: a file or device path, or \"|command\"\n"
    "                   (default: LPT1.PRN in the current directory, appended)\n"
    "  ZENQARO_PRINTER_TIMEOUT  the printer's time-out in seconds (default 10)\n"
    "  XDG_RUNTIME_DIR  folder of the print-screen socket (zenqaro/print-screen in it;\n"
    "                   else /tmp/zenqaro-UID/print-screen)\n"
    "\n"
    "Exit status: 0 when installed or already installed, 1 when it cannot be installed,\n"
    "2 for an argument that is not understood. See grdump(1).\n";

// Empty text makes no system call. A zero or failed write drops the rest silently, so lost console
// text never changes the exit status.
void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    // A write may take only part: if 8 of the 21 bytes of "Already installed" with its line ends
    // go out, the next round sends the remaining 13.
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zenqaro;
  if (const auto status = answer_standard_arguments(argc, argv, "grdump", kUsage)) return *status;
  // Read before install forks, so the resident process keeps its own copy of these settings.
  const PlatformSettings settings = PlatformSettings::from_environment();
  const grdump::InstallConsole console{
      [](std::string_view text) { write_all(STDOUT_FILENO, text); },
      [](std::string_view text) { write_all(STDERR_FILENO, text); }};
  // Only the installing process returns here; the forked ones leave through _exit inside install.
  return grdump::install(settings, print_screen_rendezvous(), console);
}
