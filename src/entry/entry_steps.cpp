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

// A reply given before the dialog, shown on its row in place of a typed one; else the typed
// reply.
std::string given_or_typed(EntryDialog& d, EntryField field, const std::optional<std::string>& given,
                           int column = kReplyColumn) {
  if (!given) return typed_reply(d, field);
  prepare(d, field);
  write_preset(d.screen, field, column, column == kReplyColumn ? *given : preset_text(*given));
  return *given;
}

template <typename T>
std::optional<T> given_field(const EntryDialog& d, std::optional<T> ChartReplies::*field) {
  return d.given() != nullptr ? d.given()->*field : std::nullopt;
}

}  // namespace

void ask_question(EntryDialog& d) {
  // The other rows stay blank until their steps run again; their values are kept.
  d.screen.clear_screen();
  d.chart.question_text = given_or_typed(d, EntryField::kQuestion, given_field(d, &ChartReplies::question));
}

void ask_date(EntryDialog& d) {
  auto given = given_field(d, &ChartReplies::date);
  for (;;) {
    std::string reply = given_or_typed(d, EntryField::kDate, given);
    const bool today = !given && reply.empty();
    given.reset();
    if (today) reply = date_reply_of(d.clock.today());
    if (const auto date = check_date(reply, d.chart.month_length)) {
      if (today) show_reply_taken(d, EntryField::kDate, reply);
      store_date(d.chart, reply, *date);
      return;
    }
  }
}

void ask_time(EntryDialog& d) {
  auto given = given_field(d, &ChartReplies::time);
  for (;;) {
    d.clock_meridiem.reset();
    std::string reply;
    if (given) {
      reply = given_or_typed(d, EntryField::kTime, given);
      given.reset();
    } else {
      const TimeOfDay shown = d.clock.now();
      prepare(d, EntryField::kTime, shown);
      reply = read_reply_on_row(d.keys);
      if (reply.empty()) {
        const ClockTimeReply now = time_reply_of(shown);
        reply = now.time;
        d.clock_meridiem = now.meridiem_letter;
        show_reply_taken(d, EntryField::kTime, reply);
      }
    }
    if (const auto time = check_time(reply)) {
      d.chart.local_time = *time;
      return;
    }
  }
}

void ask_meridiem(EntryDialog& d) {
  // The letter of the computer time when the time was taken from the clock, else one given
  // before the dialog.
  const std::optional<char> taken =
      d.clock_meridiem ? d.clock_meridiem : given_field(d, &ChartReplies::meridiem);
  auto given = taken ? std::optional<std::string>(std::string(1, *taken)) : std::nullopt;
  for (;;) {
    const std::string reply = given_or_typed(d, EntryField::kMeridiem, given);
    given.reset();
    if (const auto letter = check_meridiem(reply)) {
      d.meridiem_letter = *letter;
      store_meridiem(d.chart, *letter);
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
  if (const auto given = given_field(d, &ChartReplies::zone)) return given;
  if (d.place == nullptr) return zone_preset(d.chart);
  const std::optional<PlaceZone> z = place_zone(*d.place, d.chart, d.meridiem_letter);
  if (!z) return std::nullopt;
  d.chart.clock_change_note = z->note;
  d.zone_from_place = true;
  return z->zone;
}

void take_zone(EntryDialog& d, double zone) { store_zone(d.chart, zone, d.meridiem_letter); }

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
double ask_coordinate(EntryDialog& d, EntryField field, const std::optional<std::string>& given,
                      Preset preset_of, Check check) {
  for (bool first = true;; first = false) {
    prepare(d, field);
    const auto preset = d.presets_in_force() ? preset_of(d.chart) : std::nullopt;
    std::optional<double> value;
    if (given && first) {
      // Given in the typed form, and checked in it.
      write_preset(d.screen, field, kPresetNumberColumn, preset_text(*given));
      value = check(*given, true);
    } else if (preset) {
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
  d.longitude_entry = ask_coordinate(d, EntryField::kLongitude,
                                     given_field(d, &ChartReplies::longitude), preset, check_longitude);
  store_longitude(d.chart, d.longitude_entry);
}

void ask_latitude(EntryDialog& d) {
  const auto preset = [&d](const ChartState& chart) {
    return d.place != nullptr ? place_latitude_preset(*d.place) : latitude_preset(chart);
  };
  store_latitude(d.chart, ask_coordinate(d, EntryField::kLatitude,
                                         given_field(d, &ChartReplies::latitude), preset, check_latitude));
}

void ask_house_system(EntryDialog& d) {
  for (;;) {
    prepare(d, EntryField::kHouseSystem);
    const auto given = given_field(d, &ChartReplies::house_system);
    const auto preset = given ? given : d.presets_in_force() ? house_system_preset(d.chart) : std::nullopt;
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
