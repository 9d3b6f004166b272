/*
 * Fills the chart from replies given in advance, without asking anything. missing_reply names the
 * first field still lacking, and store_replies checks and stores the values, taking zone,
 * longitude and latitude from the place where no reply gives them.
 */
#include "entry/chart_replies.h"

#include "entry/entry_checks.h"
#include "entry/entry_place.h"

namespace zenqaro {

std::optional<std::string_view> missing_reply(const ChartReplies& r, const ChartPlace* place) {
  if (!r.question) return "question";
  if (!r.date) return "date";
  // A missing meridiem is reported as the time: a reply of 10.30 alone still gives "time".
  if (!r.time || !r.meridiem) return "time";
  if (!r.zone && place == nullptr) return "zone";
  if (!r.longitude && place == nullptr) return "lon";
  if (!r.latitude && place == nullptr) return "lat";
  if (!r.house_system) return "houses";
  return std::nullopt;
}

// False can come after some fields are already written, so the chart is complete only when this
// returns true.
bool store_replies(ChartState& chart, const ChartReplies& r, const ChartPlace* place) {
  chart.question_text = r.question.value_or("");
  const std::optional<DateEntry> date = check_date(r.date.value_or(""), chart.month_length);
  const std::optional<double> time = check_time(r.time.value_or(""));
  if (!date || !time || !r.meridiem || !r.house_system) return false;
  store_date(chart, *r.date, *date);
  chart.local_time = *time;
  store_meridiem(chart, *r.meridiem);

  // Cleared first so that a note from an earlier chart does not stay when the zone is typed.
  chart.clock_change_note.clear();
  double zone = 0;
  if (r.zone) {
    zone = *r.zone;
  } else if (place != nullptr) {
    // place_zone is handed the chart, so the date, local time and meridiem must be stored before
    // this call.
    const std::optional<PlaceZone> z = place_zone(*place, chart, *r.meridiem);
    if (!z) return false;
    zone = z->zone;
    chart.clock_change_note = z->note;
  } else {
    return false;
  }
  if (!zone_in_range(zone)) return false;
  store_zone(chart, zone, *r.meridiem);

  // A typed coordinate has the field's form; the place's comes as a preset does.
  std::optional<double> longitude, latitude;
  if (r.longitude) longitude = check_longitude(*r.longitude, true);
  else if (place != nullptr)
    if (const auto preset = place_longitude_preset(*place)) longitude = check_longitude(*preset, false);
  if (r.latitude) latitude = check_latitude(*r.latitude, true);
  else if (place != nullptr)
    if (const auto preset = place_latitude_preset(*place)) latitude = check_latitude(*preset, false);
  // Both coordinates must pass before either is stored.
  if (!longitude || !latitude) return false;
  store_longitude(chart, *longitude);
  store_latitude(chart, *latitude);
  chart.house_system = *r.house_system;
  // One typed coordinate is enough to drop the place's own name: the names in the replies are
  // used, or empty ones.
  if (place != nullptr && !r.longitude && !r.latitude) {
    chart.place_name = place->place.name;
    chart.place_country = place->place.country;
  } else {
    chart.place_name = r.place_name.value_or("");
    chart.place_country = r.place_country.value_or("");
  }
  return true;
}

std::string preset_text(const std::string& number_reply) {
  // The blank fills the sign's column: "5" becomes " 5", while "-5" stays as it is.
  return number_reply.rfind('-', 0) == 0 ? number_reply : " " + number_reply;
}

}  // namespace zenqaro
