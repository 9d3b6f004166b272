#include "program/program.h"

#include <string>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/devices/shell.h"
#include "platform/graphics/display_adapter.h"
#include "platform/machine/colours.h"
#include "platform/machine/errors.h"
#include "platform/machine/version.h"
#include "program/output_routes.h"
#include "wheel/chartwheel.h"

namespace zenqaro {

void show_title_screen(TextScreen& screen) {
  struct Line {
    int row, column, colour;
    std::string text;
  };
  const Line title[] = {
      {2, 22, LIGHT_RED, "*************************************"},
      {3, 32, YELLOW, "THE ZENQARO"},
      {5, 34, WHITE, "Version  " + std::string(kVersion)},
      {6, 22, LIGHT_RED, "*************************************"},
      {8, 14, LIGHT_CYAN, "'DOING THE CALCULATING SO YOU CAN DO THE DELINEATING'"},
      {23, 28, LIGHT_GREEN, "Press any key to continue"},
      {24, 11, LIGHT_RED + BLINK, "Press <CTRL-BREAK> at any time to stop and exit the program"},
  };
  screen.clear_screen();
  for (const Line& line : title) {
    screen.locate(line.row, line.column);
    screen.set_colour(line.colour);
    screen.write(line.text);
  }
}

AdapterMode probe_graphics_adapter(const PlatformSettings& settings) {
  // Each attempt switches the display to a graphics mode; a mode the adapter cannot show is
  // refused, and the refusal is only recorded.
  struct Attempt {
    AdapterMode adapter_mode;
    GraphicsMode mode;
  };
  static constexpr Attempt kAttempts[] = {
      {AdapterMode::kMono720x348, GraphicsMode::kMono720x348},
      {AdapterMode::kColour640x350, GraphicsMode::kColour640x350},
      {AdapterMode::kTwoColour640x200, GraphicsMode::kTwoColour640x200}};
  for (const Attempt& a : kAttempts) {
    try {
      switch_to_graphics(settings.adapter, a.mode);
      return a.adapter_mode;
    } catch (const IoError&) {
      // Refused: the next mode is tried.
    }
  }
  return AdapterMode::kNone;
}

namespace {

constexpr Colour kNoteColour = YELLOW;

void compute_chart(ChartState& chart, TextScreen& screen) {
  cast_entered_chart(chart);
  // The computing screen's one-line note when the chosen house system has no cusps here; the
  // menu repeats it, since the menu clears the computing screen at once.
  if (!chart.house_system_note.empty()) {
    screen.locate(15, 1);
    screen.set_colour(kNoteColour);
    screen.write_line(chart.house_system_note);
  }
  // The compute driver writes a blank line on the console for each of its two moments.
  screen.write_line();
  screen.write_line();
}

}  // namespace

void cast_entered_chart(ChartState& chart) {
  chart.house_system_note.clear();
  const HouseSystem chosen = chart.house_system;
  if (!cast_chart(chart)) return;
  const char* name = chosen == HouseSystem::kKoch ? "Koch" : "Placidus";
  chart.house_system_note =
      std::string(name) + " houses are undefined at this latitude; Regiomontanus houses are used.";
}

namespace {

// A new chart's start: the state emptied, the text screen, the options file.
void begin_chart(ChartState& chart, Machine& machine) {
  reset(chart);
  machine.screen.set_text_mode();
  machine.screen.set_colour(YELLOW);
  machine.screen.write_line();
  load_options(chart, machine.screen, machine.keys);
}

// The entered chart cast, and the display probed for the wheel.
void finish_chart(ChartState& chart, Machine& machine) {
  compute_chart(chart, machine.screen);
  machine.screen.set_window(1, TextScreen::kRows);
  chart.adapter_mode = probe_graphics_adapter(machine.settings);
}

}  // namespace

void start_chart(ChartState& chart, Machine& machine, const ChartPlace* place,
                 const ChartReplies* replies, const ChartKeeper& keep) {
  TextScreen& screen = machine.screen;
  begin_chart(chart, machine);
  show_title_screen(screen);
  machine.keys.wait_for_key();
  screen.set_colour(YELLOW);
  run_chart_entry(chart, screen, machine.keys, machine.clock, place, replies);
  if (keep) chart.record_note = keep(chart);
  finish_chart(chart, machine);
}

bool start_chart_without_dialog(ChartState& chart, Machine& machine, const ChartPlace* place,
                                const ChartReplies& replies) {
  begin_chart(chart, machine);
  if (!store_replies(chart, replies, place)) return false;
  machine.screen.clear_screen();
  finish_chart(chart, machine);
  return true;
}

namespace {

void show_menu(TextScreen& screen) {
  screen.set_text_mode();
  screen.locate(3, 32);
  screen.set_colour(LIGHT_RED);
  screen.write_line("ZENQARO MENU");
  screen.write_line();
  screen.write_line();
  screen.set_colour(YELLOW);
  screen.write_line("Please select from the following item numbers:");
  screen.set_colour(LIGHT_CYAN);
  screen.write_line();
  screen.write_line("1. Display chartwheel on screen (must have graphics card).");
  screen.write_line("2. Display horary data on screen.");
  screen.write_line("3. Print horary data to printer (please have printer turned on).");
  screen.write_line("4. Send horary data to a disk file.");
  screen.write_line("5. Shell out to DOS to perform DOS functions or ???.");
  screen.write_line("6. Go to beginning and start program for a new chart.");
  screen.write_line("7. Exit Zenqaro.");
}

// A note about this chart, under the menu's items: the houses' at row 17, the clocks' at 18.
void show_menu_note(TextScreen& screen, int note_row, const std::string& note) {
  if (!note.empty()) screen.write_aside(note_row, kNoteColour, note);
}

}  // namespace

MenuOutcome serve_menu(const ChartState& chart, Machine& machine) {
  WheelState wheel;  // the wheel's glyphs and question, kept for this chart's later showings
  for (;;) {
    show_menu(machine.screen);
    show_menu_note(machine.screen, 17, chart.house_system_note);
    show_menu_note(machine.screen, 18, chart.clock_change_note);
    show_menu_note(machine.screen, 19, chart.record_note.substr(0, TextScreen::kColumns - 1));
    switch (machine.keys.read_key_value()) {
      case 1:
        // The chartwheel needs a graphics screen; without one the item only beeps.
        if (chart.adapter_mode == AdapterMode::kNone)
          machine.screen.bell();
        else
          show_chartwheel(chart, machine, wheel);
        break;
      case 2: run_screen_route(chart, machine); break;
      case 3: run_printer_route(chart, machine); break;
      case 4: run_disk_route(chart, machine); break;
      case 5: run_shell_item(machine); break;
      case 6: return MenuOutcome::kNewChart;
      case 7: machine.screen.set_colour(YELLOW); return MenuOutcome::kExit;
      default: machine.screen.bell();
    }
  }
}

void run_shell_item(Machine& machine) {
  TextScreen& screen = machine.screen;
  screen.write_line();
  screen.write_line("Type 'EXIT', <RETURN> to go back to Zenqaro.");
  machine.front_end.show(screen);
  if (!run_shell(machine.front_end)) {
    screen.write_line("The command interpreter could not be started.");
    screen.write_line("Hit any key when ready to continue.");
    machine.keys.read_key();
  }
}

void run_program(Machine& machine, const RunStart& start) {
  // Only the first chart of the run takes the replies given for it; a new chart (item 6) is
  // asked as usual.
  const ChartReplies* replies = start.first_replies;
  bool first = true;
  for (;;) {
    ChartState chart;
    if (first && start.first_without_dialog && replies != nullptr) {
      start_chart_without_dialog(chart, machine, start.place, *replies);
      chart.record_note = start.first_note;
    } else {
      start_chart(chart, machine, start.place, replies, start.keep_chart);
    }
    replies = nullptr;
    first = false;
    if (serve_menu(chart, machine) == MenuOutcome::kExit) return;
  }
}

}  // namespace zenqaro
