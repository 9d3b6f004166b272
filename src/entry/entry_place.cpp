/*
 * Gives the dialog's longitude, latitude and zone for a named place, in the form a user would type
 * them. Coordinates are rounded to whole minutes, written as reply text and put through the same
 * check as typed ones. The zone needs the chart's date and clock time and the A.M. or P.M. letter,
 * so those must be stored first; they become seconds on the local clock, and the place's zone
 * gives the offset for them.
 */
#include "entry/entry_place.h"

#include <date/date.h>

#include <cmath>
#include <cstdio>

#include "control/basic_math.h"
#include "entry/entry_checks.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

// Degrees and minutes of an angle's size, the minutes rounded (a half to the even neighbour).
struct DegreesMinutes {
  long degrees;
  long minutes;
};
DegreesMinutes whole_minutes(double degrees) {
  // Rounding the total before it is split carries a full 60 minutes into the degrees: 73.9999 is
  // 4439.994 minutes, so 4440, which gives 74 and 0.
  const long total = std::lrint(std::fabs(degrees) * 60);
  return {total / 60, total % 60};
}

std::string coordinate_reply(double west_or_north, int degree_digits) {
  const DegreesMinutes dm = whole_minutes(west_or_north);
  const int digits = dm.degrees >= 100 ? 3 : degree_digits;
  char text[32];
  // The sign is written apart because zero degrees cannot carry it: -0.62 gives 0 and 37 and must
  // read "-00.37". A value that rounds to zero gets no minus.
  const bool negative = west_or_north < 0 && (dm.degrees != 0 || dm.minutes != 0);
  std::snprintf(text, sizeof text, "%s%0*ld.%02ld", negative ? "-" : "", digits, dm.degrees, dm.minutes);
  return text;
}

// The reply shown as a preset: with the console's blank before a positive number.
template <typename Check>
std::optional<std::string> as_preset(const std::string& reply, Check check) {
  // The check counts characters, so it comes before the blank is added: " 40.43" has six, and a
  // typed north latitude must have five.
  if (!check(reply, true)) return std::nullopt;
  return reply.front() == '-' ? reply : " " + reply;
}

std::string trimmed_number(double value) {
  std::string text = number_string(value);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

std::string longitude_reply(double east_degrees) { return coordinate_reply(-east_degrees, 2); }

std::string latitude_reply(double north_degrees) { return coordinate_reply(north_degrees, 2); }

std::string zone_reply(int32_t seconds_east) {
  if (seconds_east == 0) return "0";
  const double hours = -seconds_east / 3600.0;
  // Exact when a few decimals hold the offset (4, -5.5, -5.75); else six, within 2 ms.
  for (int decimals = 0;; ++decimals) {
    char text[32];
    // The text is read back and added to the offset, which has the opposite sign, so an exact
    // match leaves 0. For 19800 s east, "-6" leaves -1800 and "-5.5" leaves 0.
    std::snprintf(text, sizeof text, "%.*f", decimals, hours);
    if (std::fabs(read_number(text) * 3600 + seconds_east) < 1e-6 || decimals == 6) return text;
  }
}

std::optional<std::string> place_longitude_preset(const ChartPlace& place) {
  return as_preset(longitude_reply(place.place.longitude), check_longitude);
}

std::optional<std::string> place_latitude_preset(const ChartPlace& place) {
  return as_preset(latitude_reply(place.place.latitude), check_latitude);
}

int64_t local_clock_seconds(const ChartState& chart, char meridiem_letter) {
  using namespace date;
  // Counting on from the first of the month lets 31 APR, which the date check accepts, become 1
  // MAY.
  const local_days first{year{static_cast<int>(chart.chart_year)} /
                         month{static_cast<unsigned>(chart.chart_month)} / 1};
  const int64_t day = (first + days{static_cast<int>(chart.chart_day) - 1}).time_since_epoch().count();
  // The clock's minutes as the Greenwich conversion counts them: 12.17 is 17 minutes past 0.
  int64_t minutes = std::llround(hm_to_decimal_rounded(time_after_noon_rule(chart.local_time)) * 60);
  // 12.17 P.M. is 17 + 720 = 737 minutes, while 12.17 A.M. stays 17.
  if (meridiem_letter == 'P') minutes += 12 * 60;
  return day * 86400 + minutes * 60;
}

std::optional<PlaceZone> place_zone(const ChartPlace& place, const ChartState& chart,
                                    char meridiem_letter) {
  const LocalMoment moment = place.zone.at_local(local_clock_seconds(chart, meridiem_letter));
  PlaceZone z;
  // Going through the reply's text gives the chart the same number as typing that reply would,
  // rounding included.
  z.zone = read_number(zone_reply(moment.offset));
  if (!zone_in_range(z.zone)) return std::nullopt;
  z.note = clock_change_note(moment.change, z.zone);
  return z;
}

std::string clock_change_note(ClockChange change, double zone) {
  switch (change) {
    case ClockChange::kSkipped:
      return "The time never came (clocks went forward); the zone before, " + trimmed_number(zone) +
             ", is used.";
    case ClockChange::kRepeated:
      return "The time came twice (clocks went back); the zone before, " + trimmed_number(zone) +
             ", is used.";
    // The empty text also replaces an older note when follow_place_zone stores it.
    case ClockChange::kNone: break;
  }
  return "";
}

}  // namespace zenqaro
