#include "entry/entry_steps.h"

#include <string>

#include "entry/entry_checks.h"
#include "entry/entry_place.h"
#include "entry/entry_presets.h"
#include "entry/entry_reply.h"
#include "entry/entry_screen.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

// The help window and the field's row, ready for the reply.
void prepare(EntryDialog& d, EntryField field, const TimeOfDay& computer_time) {
  show_step_help(d.screen, field, computer_time);
  write_entry_row(d.screen, field);
}
void prepare(EntryDialog& d, EntryField field) { prepare(d, field, d.clock.now()); }

// A reply taken from the clock is shown where the typed one would stand.
void show_reply_taken(EntryDialog& d, EntryField field, const std::string& reply) {
  write_preset(d.screen, field, kReplyColumn, reply);
}

std::string typed_reply(EntryDialog& d, EntryField field) {
  prepare(d, field);
  return read_reply_on_row(d.keys);
}

}  // namespace

void ask_question(EntryDialog& d) {
  // The other rows stay blank until their steps run again; their values are kept.
  d.screen.clear_screen();
  d.chart.question_text = typed_reply(d, EntryField::kQuestion);
}

void ask_date(EntryDialog& d) {
  for (;;) {
    std::string reply = typed_reply(d, EntryField::kDate);
    const bool today = reply.empty();
    if (today) reply = date_reply_of(d.clock.today());
    if (const auto date = check_date(reply, d.chart.month_length)) {
      if (today) show_reply_taken(d, EntryField::kDate, reply);
      store_date(d.chart, reply, *date);
      return;
    }
  }
}

void ask_time(EntryDialog& d) {
  for (;;) {
    const TimeOfDay shown = d.clock.now();
    prepare(d, EntryField::kTime, shown);
    std::string reply = read_reply_on_row(d.keys);
    d.clock_meridiem.reset();
    if (reply.empty()) {
      const ClockTimeReply now = time_reply_of(shown);
      reply = now.time;
      d.clock_meridiem = now.meridiem_letter;
      show_reply_taken(d, EntryField::kTime, reply);
    }
    if (const auto time = check_time(reply)) {
      d.chart.local_time = *time;
      return;
    }
  }
}

namespace {

void take_meridiem(EntryDialog& d, char letter) {
  d.meridiem_letter = letter;
  d.chart.local_meridiem = letter == 'A' ? "A.M." : "P.M.";
}

}  // namespace

void ask_meridiem(EntryDialog& d) {
  if (d.clock_meridiem) {
    prepare(d, EntryField::kMeridiem);
    show_reply_taken(d, EntryField::kMeridiem, std::string(1, *d.clock_meridiem));
    take_meridiem(d, *d.clock_meridiem);
    return;
  }
  for (;;) {
    if (const auto letter = check_meridiem(typed_reply(d, EntryField::kMeridiem))) {
      take_meridiem(d, *letter);
      return;
    }
  }
}

namespace {

// The zone the first pass takes without asking: the named place's at the chart's local date
// and time (with its note when the clocks were changed over that time), else option 24's.
std::optional<double> zone_not_asked(EntryDialog& d) {
  d.chart.clock_change_note.clear();
  d.zone_from_place = false;
  if (!d.presets_in_force()) return std::nullopt;
  if (d.place == nullptr) return zone_preset(d.chart);
  const std::optional<PlaceZone> z = place_zone(*d.place, d.chart, d.meridiem_letter);
  if (!z) return std::nullopt;
  d.chart.clock_change_note = z->note;
  d.zone_from_place = true;
  return z->zone;
}

void take_zone(EntryDialog& d, double zone) {
  d.chart.time_zone = zone;
  const GreenwichTime g = greenwich_time(d.chart.local_time, d.meridiem_letter, zone);
  d.day_shift = g.shift;
  d.chart.gmt_time = g.time;
  d.chart.gmt_meridiem = g.meridiem;
  d.chart.gmt_day_fraction = g.day_fraction;
}

}  // namespace

void ask_zone(EntryDialog& d) {
  double zone = 0;
  for (;;) {
    prepare(d, EntryField::kZone);
    const auto preset = zone_not_asked(d);
    if (preset) {
      zone = *preset;
      write_preset(d.screen, EntryField::kZone, kPresetNumberColumn, number_string(zone));
    } else {
      zone = read_number_on_row(d.keys);
    }
    if (zone_in_range(zone)) break;
  }
  take_zone(d, zone);
}

void follow_place_zone(EntryDialog& d) {
  const std::optional<PlaceZone> z = place_zone(*d.place, d.chart, d.meridiem_letter);
  if (!z) {
    ask_zone(d);
    return;
  }
  write_entry_row(d.screen, EntryField::kZone);
  write_preset(d.screen, EntryField::kZone, kPresetNumberColumn, number_string(z->zone));
  d.chart.clock_change_note = z->note;
  take_zone(d, z->zone);
}

namespace {

// Longitude and latitude: a preset reply in the first pass, shown in place of the typed one,
// or a typed reply that must also have the field's form.
template <typename Preset, typename Check>
double ask_coordinate(EntryDialog& d, EntryField field, Preset preset_of, Check check) {
  for (;;) {
    prepare(d, field);
    const auto preset = d.presets_in_force() ? preset_of(d.chart) : std::nullopt;
    std::optional<double> value;
    if (preset) {
      write_preset(d.screen, field, kPresetNumberColumn, *preset);
      value = check(*preset, false);
    } else {
      value = check(read_reply_on_row(d.keys), true);
    }
    if (value) return *value;
  }
}

}  // namespace

void ask_longitude(EntryDialog& d) {
  const auto preset = [&d](const ChartState& chart) {
    return d.place != nullptr ? place_longitude_preset(*d.place) : longitude_preset(chart);
  };
  d.longitude_entry = ask_coordinate(d, EntryField::kLongitude, preset, check_longitude);
  store_longitude(d.chart, d.longitude_entry);
}

void ask_latitude(EntryDialog& d) {
  const auto preset = [&d](const ChartState& chart) {
    return d.place != nullptr ? place_latitude_preset(*d.place) : latitude_preset(chart);
  };
  store_latitude(d.chart, ask_coordinate(d, EntryField::kLatitude, preset, check_latitude));
}

void ask_house_system(EntryDialog& d) {
  for (;;) {
    prepare(d, EntryField::kHouseSystem);
    const auto preset = d.presets_in_force() ? house_system_preset(d.chart) : std::nullopt;
    std::optional<HouseSystem> system;
    if (preset) {
      write_preset(d.screen, EntryField::kHouseSystem, kReplyColumn,
                   std::string(1, letter_of(*preset)));
      system = preset;
    } else {
      system = check_house_system(read_reply_on_row(d.keys));
    }
    if (system) {
      d.chart.house_system = *system;
      return;
    }
  }
}

}  // namespace zenqaro
