/*
 * Turns the chart's arguments from text into dialog replies, and merges one set of arguments over
 * another. A single table ties names to fields for lookup, assignment and merging. Conversion
 * fills in the clock's moment first when asked, then lays the explicit values over it, stopping at
 * the first refusal.
 */
#include "app/chart_arguments.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

#include "entry/entry_checks.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/plain_text.h"

namespace zenqaro {

namespace {

using Field = std::optional<std::string> ChartArguments::*;

struct Column {
  std::string_view name;
  Field field;
};
// A text field left out of this table would be unknown to set_chart_argument, and over() would
// lose its value. `now` is a bool, so it cannot stand here and is merged separately.
constexpr std::array<Column, 8> kColumns{{
    {"question", &ChartArguments::question}, {"date", &ChartArguments::date},
    {"time", &ChartArguments::time},         {"zone", &ChartArguments::zone},
    {"lon", &ChartArguments::lon},           {"lat", &ChartArguments::lat},
    {"houses", &ChartArguments::houses},     {"place", &ChartArguments::place},
}};

ArgumentRefusal refused(std::string_view name, const std::string& value, std::string_view expected) {
  return {"--" + std::string(name) + " \"" + value + "\": expected " + std::string(expected)};
}

// The question as the keyboard would have taken it typed: the PC's bytes of its characters,
// control characters left out, then one field of a typed line.
std::optional<std::string> question_reply(const std::string& value) {
  std::string bytes;
  // The cast matters where char is signed: byte 130 would compare as -126 and be dropped with the
  // control characters.
  for (char c : cp437_of_typed_text(value))
    if (static_cast<unsigned char>(c) >= 32) bytes += c;
  return single_field(bytes);
}

}  // namespace

ChartArguments ChartArguments::over(const ChartArguments& defaults) const {
  ChartArguments merged = defaults;
  for (const Column& c : kColumns)
    if (this->*c.field) merged.*c.field = this->*c.field;
  // A row cannot switch off a default `now`, but its own date or time still wins, because
  // chart_replies_of applies those after the clock's.
  merged.now = now || defaults.now;
  return merged;
}

bool is_chart_column(std::string_view name) {
  for (const Column& c : kColumns)
    if (c.name == name) return true;
  return false;
}

bool set_chart_argument(ChartArguments& arguments, std::string_view name, std::string value) {
  for (const Column& c : kColumns) {
    if (c.name != name) continue;
    arguments.*c.field = std::move(value);
    return true;
  }
  return false;
}

std::optional<ClockReply> clock_reply(std::string_view value) {
  std::string text = upper_case(trim_blanks(value));
  // A or P after the time, with or without a blank, as "P", "PM" or "P.M.".
  std::optional<char> meridiem;
  // The text must be longer than the suffix, so a bare "PM" is not stripped and fails below for
  // want of a colon or point. "2:45 p.m." leaves "2:45" and P.
  for (const char* suffix : {"A.M.", "P.M.", "AM", "PM", "A", "P"}) {
    const std::string_view s(suffix);
    if (text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0) {
      meridiem = s[0];
      text = std::string(trim_blanks(std::string_view(text).substr(0, text.size() - s.size())));
      break;
    }
  }
  if (meridiem) {
    if (!check_time(text)) return std::nullopt;
    return ClockReply{text, *meridiem};
  }
  // The 24-hour clock: H:MM or HH:MM (or with a point), 0:00 to 23:59.
  const size_t colon = text.find_first_of(":.");
  if (colon == std::string::npos) return std::nullopt;
  const std::string hours = text.substr(0, colon), minutes = text.substr(colon + 1);
  if (!all_digits(hours) || hours.size() > 2 || !all_digits(minutes) || minutes.size() != 2)
    return std::nullopt;
  const int h = std::stoi(hours), m = std::stoi(minutes);
  if (h > 23 || m > 59) return std::nullopt;
  // Hours 0 and 12 both stand at 12 on the dial, and the letter tells them apart: 0:05 gives
  // "12.05" and A, 12:05 gives "12.05" and P, 14:45 gives "2.45" and P.
  const int on_dial = h % 12 == 0 ? 12 : h % 12;
  char reply[16];
  std::snprintf(reply, sizeof reply, "%d.%02d", on_dial, m);
  if (!check_time(reply)) return std::nullopt;
  return ClockReply{reply, h < 12 ? 'A' : 'P'};
}

double system_zone_at(const ClockDate& date, const TimeOfDay& time) {
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_hour = time.hours;
  local.tm_min = time.minutes;
  local.tm_sec = time.seconds;
  // A negative value leaves it to mktime to determine whether summer time holds at that moment.
  local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  std::tm taken{};
  if (moment == static_cast<std::time_t>(-1) || localtime_r(&moment, &taken) == nullptr) return 0;
  // tm_gmtoff counts seconds east of Greenwich, but the zone counts hours behind it, hence the
  // sign: -18000 gives 5, and 3600 gives -1.
  return -static_cast<double>(taken.tm_gmtoff) / 3600;
}

// Changes `replies` in place: fields without an argument keep what they held, and a refusal leaves
// those already handled changed. The result is complete only when nothing is returned.
std::optional<ArgumentRefusal> chart_replies_of(const ChartArguments& a, const ChartState& chart,
                                                const Clock& clock, ChartReplies& replies) {
  // This must come before the explicit fields, so that --now with a time keeps today's date but
  // takes the given time.
  if (a.now) {
    const ClockDate today = clock.today();
    const TimeOfDay time = clock.now();
    replies.date = date_reply_of(today);
    const ClockTimeReply reply = time_reply_of(time);
    replies.time = reply.time;
    replies.meridiem = reply.meridiem_letter;
    // A place holds back the system's zone but sets none here, so replies.zone stays as the caller
    // passed it.
    if (!a.zone && !a.place) replies.zone = system_zone_at(today, time);
  }
  if (a.question) {
    replies.question = question_reply(*a.question);
    if (!replies.question)
      return refused("question", *a.question,
                     "the question as one field: a comma only inside double quotes");
  }
  if (a.date) {
    if (!check_date(*a.date, chart.month_length))
      return refused("date", *a.date, "a date as DD MON YEAR, such as \"02 SEP 1990\"");
    replies.date = *a.date;
  }
  if (a.time) {
    const std::optional<ClockReply> clock = clock_reply(*a.time);
    if (!clock)
      return refused("time", *a.time,
                     "a clock time with A or P, such as 2.45P or \"2:45 PM\", or on the 24-hour "
                     "clock, such as 14:45");
    replies.time = clock->time;
    replies.meridiem = clock->meridiem;
  }
  if (a.zone) {
    const std::optional<double> zone = numeric_reply(*a.zone);
    if (!zone || !zone_in_range(*zone))
      return refused("zone", *a.zone,
                     "hours behind Greenwich from -12 to 12, east negative, such as 5 or -1");
    replies.zone = *zone;
  }
  if (a.lon) {
    if (!check_longitude(*a.lon, true))
      return refused("lon", *a.lon,
                     "a longitude as DDD.MM, west positive and east with a minus, such as 74.00 "
                     "or -14.40");
    replies.longitude = *a.lon;
  }
  if (a.lat) {
    if (!check_latitude(*a.lat, true))
      return refused("lat", *a.lat,
                     "a latitude as DD.MM, north positive and south with a minus, such as 40.43 "
                     "or -33.52");
    replies.latitude = *a.lat;
  }
  if (a.houses) {
    // Assigned before the test, so a refused value leaves this reply empty, not at its earlier
    // setting.
    replies.house_system = check_house_system(*a.houses);
    if (!replies.house_system)
      return refused("houses", *a.houses, "P (Placidus), K (Koch) or R (Regiomontanus)");
  }
  return std::nullopt;
}

}  // namespace zenqaro
