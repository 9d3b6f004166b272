// zenqaro: casts the horary chart of the moment a question was asked and serves its menu.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/devices/signal_rescue.h"
#include "platform/display/display_choice.h"
#include "platform/display/stream_front_end.h"
#include "platform/display/terminal_front_end.h"
#include "platform/machine/errors.h"
#include "platform/machine/program_arguments.h"
#include "platform/machine/settings.h"
#include "platform/print_screen/print_screen_key.h"
#include "program/place_arguments.h"
#include "program/program.h"
#include "wheel/chartwheel.h"

namespace {

const std::string kUsage = std::string(
    "Usage: zenqaro [--place NAME | --places NAME]\n"
    "Casts the horary chart of the moment a question was asked and serves the menu:\n"
    "chartwheel, horary report on the screen, the printer or a disk file.\n"
    "\n"
    "  --place NAME   cast every chart of the run for the place of that name\n"
    "                 (\"New York\", \"M\u00fcnchen\", \"Springfield, Illinois\", \"London, GB\"),\n"
    "                 its longitude and latitude, and its time zone at the date and\n"
    "                 time typed, daylight saving included\n"
    "  --places NAME  list the places of that name (or, if none, those whose names\n"
    "                 begin with it) and end\n"
    "\n"
    "The program's settings are the file OPTIONS.FIL in the current directory.\n"
    "The stand-in PC is configured by the environment:\n"
    "  ZENQARO_ADAPTER  display adapter: ega (default), hercules, cga, none\n"
    "                   (none: text only)\n"
    "  ZENQARO_PRINTER  where LPT1 goes: a file or device path, or \"|command\"\n"
    "                   (default: LPT1.PRN in the current directory, appended)\n"
    "  ZENQARO_SCREENS  folder where graphics screens are saved (default: the current one);\n"
    "                   when set, every graphics screen shown is saved there too\n"
    "  ZENQARO_FONTS    folder of the console fonts for text over graphics\n"
    "                   (default: ") + zenqaro::kSystemFontFolder + ")\n"
    "  ZENQARO_CLOCK    a fixed time of day HH:MM:SS\n"
    "  ZENQARO_DISPLAY  how graphics screens are shown: kitty, sixel, window or file\n"
    "                   (default: inline when the terminal can, else a window on a\n"
    "                   desktop, else a PNG file in ZENQARO_SCREENS)\n"
    "When standard input is not a terminal the program runs headless: keys come from\n"
    "standard input and every screen is written to standard output as text.\n"
    "\n"
    "Exit status: 0 after menu item 7, 130 after Ctrl-C or the end of a headless run's\n"
    "input, 128 + n after a signal n, 1 when the terminal cannot show the program, a\n"
    "headless run's screens cannot be written or --places finds nothing, 2 for an\n"
    "argument that is not understood or a --place name that names no place or several.\n"
    "See zenqaro(1).\n";

// How the program ended, as its exit status.
constexpr int kLeftByItem7 = 0;
constexpr int kBrokenOff = 128 + 2;  // Ctrl-C, as a shell counts the SIGINT it stands for
constexpr int kScreensLost = 1;

// A closed standard output is held by /dev/null, so that no file the program opens later takes
// its place and receives the screens; true when it was closed.
bool hold_closed_standard_output() {
  if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) return false;
  const int fd = ::open("/dev/null", O_WRONLY);
  if (fd >= 0 && fd != STDOUT_FILENO) {
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zenqaro;
  const std::optional<PlaceStart> place = take_place_arguments(argc, argv, std::cout, std::cerr);
  if (place && place->exit_status) return *place->exit_status;
  if (!place)
    if (const auto status = answer_standard_arguments(argc, argv, "zenqaro", kUsage)) return *status;

  // A signal that ends the program still gives the terminal back and removes the disk route's
  // unfinished file, headless too.
  install_signal_rescue();
  const PlatformSettings settings = PlatformSettings::from_environment();
  for (const std::string& warning : settings.warnings) std::cerr << "zenqaro: " << warning << "\n";
  const bool standard_output_closed = hold_closed_standard_output();
  const std::unique_ptr<Clock> clock = make_clock(settings);
  TextScreen screen;
  std::unique_ptr<FrontEnd> front_end;
  const bool headless = !(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
  if (!headless) {
    try {
      front_end = std::make_unique<TerminalFrontEnd>(settings.screens, live_display_settings(settings),
                                                     chartwheel_screen_naming());
    } catch (const std::runtime_error& e) {
      std::cerr << "zenqaro: " << e.what() << "\n";
      return 1;
    }
  } else {
    front_end = std::make_unique<StreamFrontEnd>(std::cin, &std::cout, settings.screens, chartwheel_screen_naming());
  }
  Keyboard keys(screen, *front_end);
  // SHIFT-PrtSc (F12 in a terminal): the print-screen service prints what the display shows,
  // through a resident grdump when one is installed. Like the BIOS's it reports nothing.
  keys.set_print_screen_handler([&] {
    try {
      press_print_screen(screen, front_end->shown_graphics(), settings);
    } catch (const std::exception&) {
    }
  });
  Machine machine{screen, keys, *front_end, *clock, settings};
  int status = kLeftByItem7;
  try {
    run_program(machine, place && place->place ? &*place->place : nullptr);
  } catch (const ProgramBreak&) {
    // CTRL-BREAK, or the end of a headless run's input: the program ends at once.
    status = kBrokenOff;
  }
  front_end->show(screen);
  if (headless && (standard_output_closed || !std::cout.flush())) {
    std::cerr << "zenqaro: the screens could not be written to standard output\n";
    return kScreensLost;
  }
  return status;
}
