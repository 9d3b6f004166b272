// The program's main sequence: start-up, title screen, dialog, chart computation, adapter probe
// and the main menu with its output routes.
#pragma once

#include <functional>
#include <string>

#include "control/chart_state.h"
#include "entry/chart_replies.h"
#include "place/chart_place.h"
#include "platform/machine/machine.h"

namespace zenqaro {

// Keeps a chart as the dialog has accepted it, before it is cast (the casebook); what it
// returns, when not empty, stands under the menu's notes for that chart (a record that could
// not be kept).
using ChartKeeper = std::function<std::string(const ChartState&)>;

// What the command line gives a run: the place of every chart of the run (its zone, longitude
// and latitude), and replies that fill the first chart's dialog.
struct RunStart {
  const ChartPlace* place = nullptr;
  const ChartReplies* first_replies = nullptr;
  // The first chart is cast from complete `first_replies` without the title or the dialog (a
  // kept record opened again), and `first_note` stands under the menu's notes for it.
  bool first_without_dialog = false;
  std::string first_note;
  // Keeps each chart accepted in the dialog (the casebook).
  ChartKeeper keep_chart;
};

// Runs the program until the user leaves it (menu item 7). CTRL-BREAK ends it by ProgramBreak.
void run_program(Machine& machine, const RunStart& start = {});

enum class MenuOutcome { kExit, kNewChart };

// Builds one chart: reset, options file, title screen, dialog, the chart steps, adapter probe.
void start_chart(ChartState& chart, Machine& machine, const ChartPlace* place = nullptr,
                 const ChartReplies* replies = nullptr, const ChartKeeper& keep = {});
// Builds one chart from complete replies without the title or the dialog: reset, options
// file, the replies stored as the dialog stores them, the chart steps, adapter probe. False
// when the place's zone at that time lies outside the field's range.
bool start_chart_without_dialog(ChartState& chart, Machine& machine, const ChartPlace* place,
                                const ChartReplies& replies);

// Casts the entered chart (the chart steps); when the chosen house system has no cusps at the
// chart's latitude, Regiomontanus houses are used and house_system_note says so.
void cast_entered_chart(ChartState& chart);
// Serves the main menu for the chart until the user leaves or asks for a new chart.
MenuOutcome serve_menu(const ChartState& chart, Machine& machine);

void show_title_screen(TextScreen& screen);
// The graphics class the display supports: the 720x348, 640x350 or 640x200 screen, tried in
// that order, or none.
AdapterMode probe_graphics_adapter(const PlatformSettings& settings);

// Item 5: the command interpreter.
void run_shell_item(Machine& machine);

}  // namespace zenqaro
