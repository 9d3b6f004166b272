// The eight steps of the dialog. Each step writes its help and its entry row, takes a preset
// or a typed reply, and starts again, silently, until the reply passes its check.
#pragma once

#include <optional>

#include "control/chart_state.h"
#include "entry/chart_replies.h"
#include "entry/greenwich.h"
#include "place/chart_place.h"
#include "platform/machine/clock.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// The dialog's own state beside the chart fields it fills.
struct EntryDialog {
  ChartState& chart;
  TextScreen& screen;
  Keyboard& keys;
  const Clock& clock;
  int entry_choice = 0;      // the correction menu's last choice; 0 in the first pass
  char meridiem_letter = 0;  // 'A' or 'P'
  double longitude_entry = 0;
  // The letter of the computer time, when the time step took it for an empty reply: the A.M. or
  // P.M. step then takes it without asking.
  std::optional<char> clock_meridiem = std::nullopt;
  // The place named for the run (zenqaro --place), which fills the zone, longitude and latitude
  // in the first pass in place of the presets; none when the user types them.
  const ChartPlace* place = nullptr;
  bool zone_from_place = false;  // the zone in force is the place's, not a typed one
  // Replies given before the dialog (the command line's), which fill their fields in the first
  // pass before any preset; none when every field is typed or preset.
  const ChartReplies* replies = nullptr;
  // Presets fill their fields only in the first pass; a correction always asks.
  bool presets_in_force() const { return entry_choice == 0; }
  // The replies given before the dialog, in the first pass only.
  const ChartReplies* given() const { return presets_in_force() ? replies : nullptr; }
};

void ask_question(EntryDialog& dialog);
// An empty reply takes today's date from the clock.
void ask_date(EntryDialog& dialog);
// An empty reply takes the computer time that the help shows, and its A.M. or P.M. for the
// next step.
void ask_time(EntryDialog& dialog);
void ask_meridiem(EntryDialog& dialog);
// The zone, then the Greenwich time from the time, A.M. or P.M. and the zone.
void ask_zone(EntryDialog& dialog);
// After the date is changed, a zone that came from the place is taken again for the new date
// (or asked, when the place's zone then lies outside the field's range).
void follow_place_zone(EntryDialog& dialog);
void ask_longitude(EntryDialog& dialog);
void ask_latitude(EntryDialog& dialog);
void ask_house_system(EntryDialog& dialog);

}  // namespace zenqaro
