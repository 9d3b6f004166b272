/*
 * Runs the entry steps once in a fixed order, then loops on the correction menu, where a chosen
 * number runs the same steps again. The steps share one EntryDialog, which carries the chart, the
 * devices, the place and the replies between them. Only accepting the data ends the loop.
 */
#include "entry/chart_entry.h"

#include "entry/correction_menu.h"
#include "entry/entry_steps.h"

namespace zenqaro {

namespace {

// The steps behind an entry number of the correction menu (and of the first pass).
void run_entry(EntryDialog& d, int entry) {
  switch (entry) {
    case 1: ask_question(d); break;
    case 2:
      ask_date(d);
      // A place's zone can change with the date, so a zone taken from the place is worked out
      // again after a new date.
      if (d.zone_from_place) follow_place_zone(d);
      break;
    case 3:
      ask_time(d);
      ask_meridiem(d);
      ask_zone(d);
      break;
    case 6: ask_longitude(d); break;
    case 7: ask_latitude(d); break;
    case 8: ask_house_system(d); break;
    // A number without a case, such as 4 or 5, asks nothing; entry 3 covers time, meridiem and
    // zone together.
    default: break;
  }
}

}  // namespace

void run_chart_entry(ChartState& chart, TextScreen& screen, Keyboard& keys, const Clock& clock,
                     const ChartPlace* place, const ChartReplies* replies) {
  EntryDialog dialog{chart, screen, keys, clock};
  dialog.place = place;
  dialog.replies = replies;
  if (place != nullptr) {
    chart.place_name = place->place.name;
    chart.place_country = place->place.country;
  }
  for (int entry : {1, 2, 3, 6, 7, 8}) run_entry(dialog, entry);
  for (;;) {
    show_correction_menu(screen);
    dialog.entry_choice = keys.read_key_value();
    switch (correction_for(dialog.entry_choice)) {
      case Correction::kAccept:
        show_computing_notice(screen);
        return;
      case Correction::kNoSuchItem:
        // The bell is the only answer to a wrong key; the loop then draws the menu again.
        screen.bell();
        break;
      case Correction::kRedoSteps:
        run_entry(dialog, dialog.entry_choice);
        // A longitude or latitude typed again is no longer the place's.
        if (dialog.entry_choice == 6 || dialog.entry_choice == 7) {
          chart.place_name.clear();
          chart.place_country.clear();
        }
        break;
    }
  }
}

}  // namespace zenqaro
