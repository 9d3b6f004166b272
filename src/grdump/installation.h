// Installing grdump: the banner, the vector test, and either "Already installed" or taking the
// vector, "Installed." and staying resident in the background.
#pragma once

#include <functional>
#include <string_view>

#include "platform/machine/settings.h"
#include "platform/print_screen/rendezvous.h"

namespace zenqaro::grdump {

inline constexpr std::string_view kBanner =
    "\r\nToshiba 1351 Printer Graphics Screen Dump\r\n"
    "For the IBM-PC and compatible micro-computers.\r\n\n";
inline constexpr std::string_view kAlreadyInstalledMessage = "\r\nAlready installed\r\n";
inline constexpr std::string_view kInstalledMessage = "\r\nInstalled.\r\n";

// Where installation writes: the console (standard output) and the error stream.
struct InstallConsole {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> error;
};

// Runs the installation and returns the exit status of the installing process: 0 after
// "Installed." or "Already installed", 1 when the rendezvous cannot be used or the handler
// could not stay resident (the reason on the error stream). The resident handler itself goes
// on in a detached process (its own session, standard streams on /dev/null) that serves the
// printer of `settings` until SIGTERM or SIGINT, and removes its socket then.
int install(const PlatformSettings& settings, const Rendezvous& rendezvous,
            const InstallConsole& console);

}  // namespace zenqaro::grdump
