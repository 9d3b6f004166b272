// How the stand-in PC is configured: the settings read from the environment
// (which adapter, where the printer goes, where screens are saved, the fonts, the display, the
// clock), and the warnings for settings that were not understood.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zenqaro {

// The folder of the console fonts when ZENQARO_FONTS does not name a usable one (Debian's
// console-setup-linux puts them there).
inline constexpr const char* kSystemFontFolder = "/usr/share/consolefonts";
// The console font a fonts folder holds for text cells of the given height: the 14-line cells
// of the 350- and 348-line screens, the 8-line cells of the 200-line screen.
std::string console_font_file_name(int cell_height);

// The printer's time-out: a printer that takes no byte for this long, or a printer command that
// has not ended this long after its print-out, has timed out (the printer BIOS's own rule).
inline constexpr std::chrono::milliseconds kPrinterTimeOut{10000};

struct PlatformSettings {
  std::string adapter = "ega";        // ZENQARO_ADAPTER: ega, hercules, cga, none
  std::string printer = "LPT1.PRN";   // ZENQARO_PRINTER: a path, a device, "|command", cups[:QUEUE]
  // ZENQARO_PRINTER_TIMEOUT: the printer's time-out in seconds, 0.1 to 3600 (a decimal number).
  std::chrono::milliseconds printer_time_out = kPrinterTimeOut;
  std::string screens = ".";          // ZENQARO_SCREENS: where graphics screens are saved
  // ZENQARO_FONTS: the console fonts' folder. A folder without both fonts is warned about
  // (naming the fonts it lacks) and the system's folder is used.
  std::string fonts = kSystemFontFolder;
  // ZENQARO_CLOCK: HH:MM:SS, a fixed time of day, or YYYY-MM-DD HH:MM:SS, a fixed moment
  std::optional<std::string> clock;
  // ZENQARO_PAGE=colour: the chart page that F2 saves and F3 prints on the wheel is drawn in the
  // screen's colours on black; unset (or black), black on white.
  bool page_colour = false;
  bool screens_given = false;         // ZENQARO_SCREENS was set: live displays save files too
  // ZENQARO_DISPLAY: kitty, sixel, window or file forces how graphics screens are shown;
  // nothing chooses by what the terminal and the desktop offer.
  std::optional<std::string> display;
  bool desktop = false;               // DISPLAY or WAYLAND_DISPLAY is set
  // Inside tmux or screen: TMUX or STY is set, or TERM names screen or tmux.
  bool multiplexer = false;
  // Settings that were given but not understood (and so left at their defaults), one line
  // each, for the program to tell the user before it starts.
  std::vector<std::string> warnings;
  static PlatformSettings from_environment();
  // The same from any lookup of a variable's value (nothing when it is not set); an empty
  // value counts as not set.
  static PlatformSettings from_lookup(
      const std::function<std::optional<std::string>(const char*)>& lookup);
};

}  // namespace zenqaro
