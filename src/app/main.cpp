// zenqaro: casts the horary chart of the moment a question was asked and serves its menu.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/batch.h"
#include "app/casebook_arguments.h"
#include "app/command_line.h"
#include "casebook/casebook_file.h"
#include "control/options.h"
#include "platform/devices/signal_rescue.h"
#include "platform/display/display_choice.h"
#include "platform/display/stream_front_end.h"
#include "platform/display/terminal_front_end.h"
#include "platform/machine/errors.h"
#include "platform/machine/version.h"
#include "platform/machine/settings.h"
#include "platform/print_screen/print_screen_key.h"
#include "program/place_arguments.h"
#include "program/program.h"
#include "wheel/chartwheel.h"

namespace {

// A string built at start-up, not a plain literal, because kSystemFontFolder is spliced into the
// ZENQARO_FONTS entry. The exit statuses listed at its end have to agree with the constants below
// and with what main returns.
const std::string kUsage = std::string(
    "Usage: zenqaro [CHART ARGUMENTS] [--place NAME] [--now]\n"
    "       zenqaro CHART ARGUMENTS --report FILE|- [--json FILE|-] [--wheel PNG]\n"
    "               [--page FILE.pdf|FILE.svg [--colour]]\n"
    "       zenqaro --batch FILE|- [--report DIR|-] [--json FILE|-] [--wheel DIR]\n"
    "       zenqaro --casebook [WORDS] | --open N|FILE.aaf[:N] | --outcome N TEXT\n"
    "       zenqaro --places NAME | --write-options [FILE]\n"
    "Casts the horary chart of the moment a question was asked and serves the menu:\n"
    "chartwheel, horary report on the screen, the printer or a disk file.\n"
    "\n"
    "The chart's arguments, each in the form the dialog takes (without an output\n"
    "below they fill the first chart's dialog, which asks only for what is missing):\n"
    "  --question TEXT  the question (\"WILL IT RAIN?\")\n"
    "  --date DATE      the local date, DD MON YEAR (\"02 SEP 1990\")\n"
    "  --time TIME      the local clock time with A or P (2.45P, \"2:45 PM\") or on\n"
    "                   the 24-hour clock (14:45)\n"
    "  --zone HOURS     hours behind Greenwich, east negative (5 EST, -1 CET)\n"
    "  --lon DDD.MM     longitude, west positive, east with a minus (74.00, -14.40)\n"
    "  --lat DD.MM      latitude, north positive, south with a minus (40.43, -33.52)\n"
    "  --houses P|K|R   Placidus, Koch or Regiomontanus houses\n"
    "  --now            the date and time of the clock, and (without --zone or\n"
    "                   --place) the system's local zone at that moment\n"
    "  --place NAME     the zone, longitude and latitude of the place of that name\n"
    "                   (\"New York\", \"M\u00fcnchen\", \"Springfield, Illinois\",\n"
    "                   \"London, GB\"): its zone at the date and time, daylight\n"
    "                   saving included; for every chart of the run\n"
    "  --places NAME    list the places of that name (or, if none, those whose\n"
    "                   names begin with it) and end\n"
    "\n"
    "Outputs without a dialog: the chart is cast, written, and the program ends;\n"
    "every chart field is then needed (--place gives zone, longitude, latitude).\n"
    "  --report FILE|-  the report as menu item 4 writes it, to a new file or to\n"
    "                   standard output; with --batch a folder (0001.txt, ...) or -\n"
    "  --json FILE|-    the chart as JSON (zenqaro(1) lists its fields); with\n"
    "                   --batch one object a line (JSON Lines)\n"
    "  --wheel PNG      the chartwheel of the adapter's graphics screen as a PNG\n"
    "                   file; with --batch a folder (0001.png, ...)\n"
    "  --page FILE      the chart page, FILE.pdf or FILE.svg, black on white or in\n"
    "                   the screen's colours with --colour; with --batch a folder\n"
    "                   of PDF pages (0001.pdf, ...)\n"
    "  --batch FILE|-   the charts of a CSV file (- standard input) whose header\n"
    "                   names its columns: question, date, time, zone, lon, lat,\n"
    "                   houses, place\n"
    "\n"
    "The casebook keeps every chart the dialog accepts (AAF records, private):\n"
    "  --casebook [WORDS]  the kept charts, numbered, newest last; WORDS keep those\n"
    "                   whose question or comments hold them all\n"
    "  --open N|FILE.aaf[:N]  cast record N of the casebook (or of an AAF file)\n"
    "                   again and go to the menu, or to the outputs above;\n"
    "                   --houses gives a record without a house system one\n"
    "  --outcome N TEXT record what happened to the chart of record N\n"
    "  --batch FILE.aaf every record of an AAF file, as a batch\n"
    "\n"
    "The program's settings are OPTIONS.FIL, the first there is of the current\n"
    "folder's, $XDG_CONFIG_HOME/zenqaro/OPTIONS.FIL and the installed default.\n"
    "  --write-options [FILE]  write the commented default options file (OPTIONS.FIL\n"
    "                   when not named) and end; an existing file is never replaced\n"
    "The stand-in PC is configured by the environment:\n"
    "  ZENQARO_ADAPTER  display adapter: ega (default), hercules, cga, none\n"
    "                   (none: text only)\n"
    "  ZENQARO_PRINTER  where LPT1 goes: a file or device path, or \"|command\"\n"
    "                   (default: LPT1.PRN in the current directory, appended)\n"
    "  ZENQARO_PRINTER_TIMEOUT  the printer's time-out in seconds (default 10)\n"
    "  ZENQARO_SCREENS  folder where graphics screens are saved (default: the\n"
    "                   current one); when set, every graphics screen shown is\n"
    "                   saved there too\n"
    "  ZENQARO_FONTS    folder of the console fonts for text over graphics\n"
    "                   (default: ") + zenqaro::kSystemFontFolder + ")\n"
    "  ZENQARO_CLOCK    a fixed time of day HH:MM:SS, or YYYY-MM-DD HH:MM:SS\n"
    "  ZENQARO_PAGE     colour: the chart page of F2 and F3 in the screen's colours\n"
    "  ZENQARO_CASEBOOK the casebook file, or off to keep none (default:\n"
    "                   $XDG_DATA_HOME/zenqaro/casebook.aaf, ~/.local/share/zenqaro)\n"
    "  ZENQARO_DISPLAY  how graphics screens are shown: kitty, sixel, window or file\n"
    "                   (default: inline when the terminal can, else a window on a\n"
    "                   desktop, else a PNG file in ZENQARO_SCREENS)\n"
    "When standard input is not a terminal the program runs headless: keys come from\n"
    "standard input and every screen is written to standard output as text.\n"
    "\n"
    "Exit status: 0 after menu item 7 or when every output is written, 130 after\n"
    "Ctrl-C or the end of a headless run's input, 128 + n after a signal n, 1 when\n"
    "the terminal cannot show the program, a headless run's screens or an output\n"
    "cannot be written, a batch row is refused, or --places finds nothing, 2 for an\n"
    "argument that is not understood, a chart field refused or missing, or a --place\n"
    "name that names no place or several.\n"
    "See zenqaro(1).\n";

// How the program ended, as its exit status.
constexpr int kLeftByItem7 = 0;
constexpr int kBrokenOff = 128 + 2;  // Ctrl-C, as a shell counts the SIGINT it stands for
// Shares the value 1 with kOutputNotWritten, so the status alone does not tell the two apart.
constexpr int kScreensLost = 1;
constexpr int kArgumentRefused = 2;
constexpr int kOutputNotWritten = 1;

// A closed standard output is held by /dev/null, so that no file the program opens later takes
// its place and receives the screens; true when it was closed.
bool hold_closed_standard_output() {
  // F_GETFD changes nothing and fails when the descriptor is not open, which makes it a test for a
  // closed output.
  if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) return false;
  const int fd = ::open("/dev/null", O_WRONLY);
  // open returns the lowest free descriptor. With standard input open that is 1 itself and nothing
  // is left to do; with both closed it is 0, which is copied to 1 and then closed.
  if (fd >= 0 && fd != STDOUT_FILENO) {
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  // True even if /dev/null could not be opened, as the caller still has to report the lost
  // screens.
  return true;
}

}  // namespace

// Works from the requests that need least to the one that needs most. Refusals, help, version, the
// options file and the place listings return before the environment's settings are read; the
// casebook commands follow once the clock exists; then come the chart's arguments, a reopened
// record and the outputs. Only a run without an output builds a screen, a front end and a keyboard
// and enters run_program. Locals are handed on by pointer and reference, so they must be declared
// before whatever uses them.
int main(int argc, char** argv) {
  using namespace zenqaro;
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  // Comes before every other request, so a refused command line gets no help text even when it
  // also holds --help.
  if (parsed.refusal) {
    std::cerr << "zenqaro: " << *parsed.refusal << " (see zenqaro --help)\n";
    return kArgumentRefused;
  }
  const CommandLine& line = parsed.line;
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }
  if (line.version) {
    std::cout << "zenqaro " << kVersion << "\n";
    return 0;
  }
  if (line.write_options) {
    // An empty name means that the option came without a file.
    const std::string path = line.write_options->empty() ? kOptionsFileName : *line.write_options;
    try {
      write_default_options(path);
    } catch (const OptionsFileError& e) {
      std::cerr << "zenqaro: " << e.what() << "\n";
      return kOutputNotWritten;
    }
    std::cout << "zenqaro: wrote the default options to " << path << "\n";
    return 0;
  }
  if (line.places) return *list_places(*line.places, std::cout, std::cerr).exit_status;
  if (line.place_names) {
    list_place_names(*line.place_names, std::cout);
    return 0;
  }

  // A signal that ends the program still gives the terminal back and removes an unfinished
  // file (the disk route's, a batch's), headless too.
  install_signal_rescue();
  const PlatformSettings settings = PlatformSettings::from_environment();
  // Warnings go to standard error, where they cannot mix with a report or JSON on standard output,
  // and they do not end the run.
  for (const std::string& warning : settings.warnings) std::cerr << "zenqaro: " << warning << "\n";
  const std::unique_ptr<Clock> clock = make_clock(settings);
  if (line.casebook) return list_casebook(*line.casebook, std::cout, std::cerr);
  if (line.outcome) return record_outcome_of(line.outcome->first, line.outcome->second, *clock, std::cout, std::cerr);

  // The chart's arguments, each through the dialog's check.
  ChartState checks;
  // A scratch chart for the checks to work on; the accepted fields travel in replies, and main
  // does not read this one again.
  reset(checks);
  ChartReplies replies;
  // Also runs for --open, where the parser has let only --houses through, so replies then carries
  // at most a house system.
  if (const auto refusal = chart_replies_of(line.chart, checks, *clock, replies)) {
    std::cerr << "zenqaro: " << refusal->line << "\n";
    return kArgumentRefused;
  }

  // A kept record opened again: its fields through the dialog's checks, its house system its
  // own, else --houses' (the one chart argument a record takes).
  std::optional<OpenedRecord> opened;
  if (line.open) {
    int open_status = 0;
    // open_status is the exit status when no record comes back and is not looked at otherwise. The
    // record stays in opened until main ends, since RunStart later points into it.
    opened = open_record(*line.open, replies.house_system, std::cerr, open_status);
    if (!opened) return open_status;
  }
  // A run with outputs ends here, before the screen, front end and keyboard exist. A null last
  // argument means that no record was opened.
  if (line.batch_output())
    return run_batch(line, settings, *clock, std::cin, std::cerr, opened ? &opened->replies : nullptr);

  // Without an output the chart's arguments fill the first chart's dialog.
  std::optional<PlaceStart> place;
  if (line.chart.place) {
    // A set exit_status ends the run with that status; past this test place->place is dereferenced
    // when the run starts.
    place = choose_place(*line.chart.place, std::cerr);
    if (place->exit_status) return *place->exit_status;
  }
  // Every chart the dialog accepts is kept in the casebook; one that others may read is named.
  const std::optional<std::string> casebook = casebook_in_use();
  if (casebook)
    if (const auto warning = casebook_privacy_warning(*casebook)) std::cerr << "zenqaro: " << *warning << "\n";
  // Has to come before the front end or a later step opens a file. The answer is kept because
  // writes to /dev/null succeed, so a flush alone would not show the loss.
  const bool standard_output_closed = hold_closed_standard_output();
  TextScreen screen;
  std::unique_ptr<FrontEnd> front_end;
  // Both ends must be terminals: with keys piped in or screens sent to a file the run is headless.
  // A closed standard output, now held by /dev/null, counts as headless too.
  const bool headless = !(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
  if (!headless) {
    // Only the construction is guarded: a std::runtime_error from it ends the run with status 1
    // before the menu is entered.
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
  // Dereferences front_end, so it has to follow both branches above; being declared later, it is
  // also destroyed first.
  Keyboard keys(screen, *front_end);
  // SHIFT-PrtSc (F12 in a terminal): the print-screen service prints what the display shows,
  // through a resident grdump when one is installed. Like the BIOS's it reports nothing.
  keys.set_print_screen_handler([&] {
    // The handler refers to locals of main that were declared before keys and so outlive it. A
    // print that fails is dropped here, so that its exception does not pass through the keyboard
    // and end the run.
    try {
      press_print_screen(screen, front_end->shown_graphics(), settings);
    } catch (const std::exception&) {
    }
  });
  Machine machine{screen, keys, *front_end, *clock, settings};
  int status = kLeftByItem7;
  try {
    // Holds pointers into place, replies and opened, all of which live until main returns.
    RunStart start;
    start.place = place ? &*place->place : nullptr;
    start.first_replies = &replies;
    // A reopened record replaces the command line's replies altogether and skips the first dialog.
    // A --houses value still counts, as open_record was given it above.
    if (opened) {
      start.first_replies = &opened->replies;
      start.first_without_dialog = true;
      start.first_note = opened->note;
    }
    if (casebook) start.keep_chart = casebook_keeper(*casebook);
    run_program(machine, start);
  } catch (const ProgramBreak&) {
    // CTRL-BREAK, or the end of a headless run's input: the program ends at once.
    status = kBrokenOff;
  }
  // Reached after a normal end and after a break alike, so the last state of the screen is shown
  // before the output is checked.
  front_end->show(screen);
  // A closed output is reported without trying the flush; otherwise the flush brings out a write
  // error, such as a full disk, that buffering had held back. The status 1 returned here replaces
  // even the 130 of a break.
  if (headless && (standard_output_closed || !std::cout.flush())) {
    std::cerr << "zenqaro: the screens could not be written to standard output\n";
    return kScreensLost;
  }
  return status;
}
