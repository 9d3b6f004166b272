/*
 * Converts both ways between a cast chart and an AAF record, and reads the question and outcomes
 * out of a record's comments. record_of_chart fills a record from the chart's fields. On the way
 * back, record_moment settles one local date, time and zone from fields that may be missing or at
 * odds, and replies_of_record turns these and the coordinates into typed replies, passing them
 * through the dialog's checks. Zones and longitudes count west as positive throughout, as hours or
 * seconds behind Greenwich.
 */
#include "casebook/chart_record.h"

#include <cmath>
#include <cstdio>

#include "casebook/aaf_numbers.h"
#include "control/basic_math.h"
#include "entry/entry_checks.h"
#include "ephemeris/calendar.h"
#include "platform/machine/cp437.h"

namespace zenqaro {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
// How far the Julian day may lie from the date and time before it is taken over them: a minute
// (and a hair, for the six decimals it is written with).
constexpr double kAgreement = 1.0 / kMinutesPerDay + 1e-6;

// Minutes from DD.MM (degrees or hours and minutes before the point), the minutes rounded.
long minutes_of_ddmm(double ddmm) {
  const double whole = INT(ddmm);
  // The fraction is not exact in binary, so it is rounded, not cut: 40.43 gives 40 * 60 + 43 =
  // 2443.
  return static_cast<long>(whole) * 60 + std::lround((ddmm - whole) * 100);
}

AafAngle angle_of_ddmm(double ddmm, char side) {
  // The sign is dropped, as the side carries it. Splitting the total again carries 60 minutes into
  // the next degree.
  const long minutes = minutes_of_ddmm(std::fabs(ddmm));
  return AafAngle{static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), 0, side};
}

// The local time of the chart in minutes after its date's midnight, as its Greenwich day
// fraction counts them.
long local_minutes(const ChartState& chart) {
  const double dial = hm_to_decimal_rounded(time_after_noon_rule(chart.local_time));
  // 2.45 P.M. gives 2.75 * 60 + 720 = 885, which is 14:45. The result can pass the end of the day;
  // record_of_chart carries it.
  return std::lround(dial * 60) + (chart.local_meridiem == "P.M." ? 12 * 60 : 0);
}

// Rounds down where plain division rounds toward zero: -1 over 1440 gives -1, not 0, so a minute
// before midnight belongs to the day before.
long floor_div(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The record's angle in seconds of arc, west or south negative... as `positive` names the side.
long angle_seconds(const AafAngle& a, char positive) {
  // Callers pass 'w' for longitudes and 'n' for latitudes, so east and south come out negative:
  // 14e40 gives -52800.
  const long s = a.degrees * 3600L + a.minutes * 60L + a.seconds;
  return a.side == positive ? s : -s;
}

double zone_hours(const AafZone& z) {
  const double h = z.hours + z.minutes / 60.0;
  return z.side == 'e' ? -h : h;
}

std::string missing_or_unread(const AafRecord& record, const std::string& field) {
  // The field's name is both the key looked up here and the word shown to the user, so it must
  // match the key in unread_fields.
  const auto unread = record.unread_fields.find(field);
  if (unread != record.unread_fields.end())
    return "its " + field + " \"" + unread->second + "\" cannot be read";
  return "it gives no " + field;
}

// The local moment of a Julian day (UT) in a zone.
RecordMoment moment_of_julian_day(double julian_day, double zone) {
  // Julian days begin at noon, hence the half day, and the zone is subtracted because it counts
  // hours behind Greenwich. A fraction of 0.322917 (19:45 UT) in zone 5 gives 0.614583 of a local
  // day, or 885 minutes, 14:45.
  const double local = julian_day + 0.5 - zone / 24;
  double day_number = INT(local);
  long minutes = std::lround((local - day_number) * kMinutesPerDay);
  // Rounding the last half minute of a day gives 1440, which would read as 24:00; it becomes 0:00
  // of the next day.
  if (minutes >= kMinutesPerDay) {
    day_number += 1;
    minutes -= kMinutesPerDay;
  }
  const CalendarDate date = civil_date_of(day_number);
  return RecordMoment{date.year, date.month, date.day, static_cast<int>(minutes), zone};
}

double julian_day_of(const RecordMoment& m) {
  // The inverse of moment_of_julian_day, to the minute.
  return julian_day_number(m.year, m.month, m.day) - 0.5 + (m.minutes / 60.0 + m.zone) / 24;
}

std::string two_digits(long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%02ld", n);
  return text;
}

// "02 SEP 1990" (the year in four characters); nothing for a year they cannot hold.
std::optional<std::string> date_reply(const RecordMoment& m) {
  if (m.year < -999 || m.year > 9999) return std::nullopt;
  char year[8];
  std::snprintf(year, sizeof year, "%4d", m.year);
  return two_digits(m.day) + " " + std::string(month_name(m.month)) + " " +
         year;
}

// DD.MM for a latitude or DDD.MM (two places below 100) for a longitude, with a minus for the
// negative side, minutes rounded from the seconds.
std::string coordinate_reply(long seconds) {
  const long minutes = std::lround(std::fabs(static_cast<double>(seconds)) / 60);
  std::string text = two_digits(minutes / 60) + "." + two_digits(minutes % 60);
  // An angle that rounds to nothing loses its minus: -20 seconds gives "00.00".
  return seconds < 0 && minutes != 0 ? "-" + text : text;
}

std::string angle_text(const AafAngle& a) {
  std::string text = std::to_string(a.degrees) + a.side + two_digits(a.minutes);
  if (a.seconds != 0) text += ":" + two_digits(a.seconds);
  return text;
}

std::string meridiem_text(int minutes) { return minutes < 12 * 60 ? "A.M." : "P.M."; }

// 14:45 as the dialog's clock: "2.45"; midnight's hour is 12.
std::string dial_text(int minutes) {
  // 0:05 and 12:05 both give "12.05", so the text needs its meridiem beside it.
  const int hours = minutes / 60 % 12;
  return std::to_string(hours == 0 ? 12 : hours) + "." + two_digits(minutes % 60);
}

}  // namespace

std::string iso_8601_text(const std::tm& local, long offset_seconds) {
  // The sign is written apart from the hours, so that -1800 seconds keeps its minus as "-00:30".
  const long offset_minutes = std::labs(offset_seconds) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset_seconds < 0 ? '-' : '+', offset_minutes / 60,
                offset_minutes % 60);
  return text;
}

std::string iso_8601_local_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return iso_8601_text(local, local.tm_gmtoff);
}

AafRecord record_of_chart(const ChartState& chart, const std::string& place,
                          const std::string& country, const std::string& cast_at) {
  AafRecord r;
  const std::string question = utf8_of_cp437(chart.question_text);
  r.name = question;
  r.type = "e";
  const double day_number = julian_day_number(chart.chart_year, chart.chart_month, chart.chart_day);
  const long minutes = local_minutes(chart);
  // 1500 minutes give one day and leave 60, so the date moves on and the time is 01:00.
  const long days = floor_div(minutes, kMinutesPerDay);
  const CalendarDate date = civil_date_of(day_number + static_cast<double>(days));
  r.date = AafDate{date.day, date.month, date.year};
  const long of_day = minutes - days * kMinutesPerDay;
  r.time = AafClock{static_cast<int>(of_day / 60), static_cast<int>(of_day % 60), 0};
  if (!place.empty()) r.place = place;
  if (!country.empty()) r.country = country;

  // Uses the day number before the carry: the Greenwich fraction counts from that same midnight,
  // and adding `days` would count them twice.
  r.julian_day = day_number + chart.gmt_day_fraction - 0.5;
  r.latitude = angle_of_ddmm(chart.latitude_ddmm, chart.latitude_side == "SOUTH" ? 's' : 'n');
  r.longitude = angle_of_ddmm(chart.longitude_ddmm, chart.longitude_side == "EAST" ? 'e' : 'w');
  const long zone_minutes = std::lround(std::fabs(chart.time_zone) * 60);
  r.zone = AafZone{static_cast<int>(zone_minutes / 60), static_cast<int>(zone_minutes % 60),
                   chart.time_zone < 0 ? 'e' : 'w'};
  // A zone of 4.94 is 296.4 minutes and is written as 4h56, so the exact value is kept as well;
  // 5.5 is exactly 330 minutes and needs none.
  if (std::fabs(zone_minutes / 60.0 - std::fabs(chart.time_zone)) > 1e-9)
    r.exact_zone = chart.time_zone;
  r.summer_time = '0';

  if (chart.house_system != HouseSystem::kNone) r.house_system = chart.house_system;
  if (!cast_at.empty()) r.cast_at = cast_at;
  r.lines.push_back({AafLine::Kind::kComment, std::string(kQuestionComment) + question});
  return r;
}

std::optional<RecordMoment> record_moment(const AafRecord& record, std::string& note,
                                          std::string& refusal) {
  std::optional<double> zone;
  if (record.summer_time == 'L') {
    if (!record.longitude) {
      refusal = "its time is local mean time, but " + missing_or_unread(record, "longitude");
      return std::nullopt;
    }
    // Fifteen degrees make an hour: 74w00 gives 266400 / 3600 / 15 = 4.9333 hours behind
    // Greenwich.
    zone = angle_seconds(*record.longitude, 'w') / 3600.0 / 15;
  } else if (record.zone) {
    zone = zone_hours(*record.zone);
    // The exact zone only refines the written one. When they lie more than a minute apart, the
    // written zone stands.
    if (record.exact_zone && std::fabs(*record.exact_zone - *zone) <= 1.0 / 60 + 1e-9)
      zone = *record.exact_zone;
    if (record.summer_time == '1') *zone -= 1;
  }

  std::optional<RecordMoment> given;
  // The 0 for an unknown zone is a placeholder: below, the record is either refused or its zone is
  // worked out. Seconds of the clock are dropped.
  if (record.date && record.time)
    given = RecordMoment{record.date->year, record.date->month, record.date->day,
                         record.time->hours * 60 + record.time->minutes, zone.value_or(0)};

  if (!record.julian_day) {
    if (!record.date)
      refusal = missing_or_unread(record, "date");
    else if (!record.time)
      refusal = missing_or_unread(record, "time");
    else if (!zone)
      refusal = missing_or_unread(record, "zone");
    if (!given || !zone) {
      if (refusal.empty()) refusal = missing_or_unread(record, "julian day");
      return std::nullopt;
    }
    return given;
  }

  const double julian_day = *record.julian_day;
  if (!zone) {
    if (!given) {
      refusal = missing_or_unread(record, "zone");
      return std::nullopt;
    }
    // The zone that makes the date and time the Julian day, to the minute.
    given->zone = 0;
    // With the zone at 0 the local time is read as UT, so the difference is the zone itself: 14:45
    // against a Julian day at 19:45 UT gives 5.
    const double hours = (julian_day - julian_day_of(*given)) * 24;
    given->zone = std::round(hours * 60) / 60;
    note = "The zone is not in the record; its Julian day gives " +
           shortest_decimal_text(given->zone, 6) + ".";
    return given;
  }
  // Within the tolerance the written date and time are returned as they stand, free of the Julian
  // day's rounding.
  if (given && std::fabs(julian_day_of(*given) - julian_day) <= kAgreement) return given;

  const RecordMoment taken = moment_of_julian_day(julian_day, *zone);
  if (given) {
    const std::optional<std::string> date = date_reply(taken);
    note = "Date and Julian day disagree; the Julian day's is used: " + date.value_or("?") + " " +
           dial_text(taken.minutes) + " " + meridiem_text(taken.minutes);
  }
  return taken;
}

std::optional<ChartReplies> replies_of_record(const AafRecord& record,
                                              std::optional<HouseSystem> houses, std::string& note,
                                              std::string& refusal) {
  // record_moment sets these but does not clear them, so old text must go first.
  note.clear();
  refusal.clear();
  const std::optional<RecordMoment> moment = record_moment(record, note, refusal);
  if (!moment) return std::nullopt;

  ChartReplies replies;
  std::string question;
  // The cast to unsigned below keeps bytes from 128 up, which a signed char would hold as negative
  // numbers.
  for (char c : cp437_of_typed_text(record_question(record)))
    if (static_cast<unsigned char>(c) >= 32) question += c;
  replies.question = question;

  const std::optional<std::string> date = date_reply(*moment);
  if (!date || !check_date(*date, Slots<int16_t, 13>{})) {
    refusal = "its year " + std::to_string(moment->year) +
              " lies outside -999 to 9999, the years the dialog takes";
    return std::nullopt;
  }
  replies.date = *date;
  replies.time = dial_text(moment->minutes);
  replies.meridiem = moment->minutes < 12 * 60 ? 'A' : 'P';

  if (!zone_in_range(moment->zone)) {
    refusal = "its zone, " + shortest_decimal_text(moment->zone, 6) +
              " hours behind Greenwich, lies outside the dialog's -12 to 12";
    return std::nullopt;
  }
  replies.zone = moment->zone;

  if (!record.longitude) {
    refusal = missing_or_unread(record, "longitude");
    return std::nullopt;
  }
  // Seconds are rounded before the check, so 179w59:40 is judged as "180.00".
  const std::string longitude = coordinate_reply(angle_seconds(*record.longitude, 'w'));
  if (!check_longitude(longitude, true)) {
    refusal = "its longitude " + angle_text(*record.longitude) +
              " lies outside the dialog's range, below 180 degrees";
    return std::nullopt;
  }
  replies.longitude = longitude;

  if (!record.latitude) {
    refusal = missing_or_unread(record, "latitude");
    return std::nullopt;
  }
  const std::string latitude = coordinate_reply(angle_seconds(*record.latitude, 'n'));
  if (!check_latitude(latitude, true)) {
    refusal = "its latitude " + angle_text(*record.latitude) +
              " lies at a pole, where the houses do not exist";
    return std::nullopt;
  }
  replies.latitude = latitude;

  replies.house_system =
      record.house_system ? *record.house_system : houses.value_or(HouseSystem::kRegiomontanus);
  return replies;
}

std::string record_question(const AafRecord& record) {
  // The first question comment wins, even when nothing follows its prefix; the names are read only
  // when there is no such comment.
  for (const AafLine& line : record.lines)
    if (line.kind == AafLine::Kind::kComment && line.text.starts_with(kQuestionComment))
      return line.text.substr(kQuestionComment.size());
  std::string question = record.first_name.value_or("");
  if (record.name) question += (question.empty() ? "" : " ") + *record.name;
  return question;
}

std::vector<RecordOutcome> record_outcomes(const AafRecord& record) {
  std::vector<RecordOutcome> outcomes;
  for (const AafLine& line : record.lines) {
    if (line.kind != AafLine::Kind::kComment || !line.text.starts_with(kOutcomeComment)) continue;
    const std::string_view rest = std::string_view(line.text).substr(kOutcomeComment.size());
    // Splits at the first ": ", so the text may hold others: "2027-01-05: RAIN: HEAVY" gives the
    // text "RAIN: HEAVY". A comment without one is passed over.
    const size_t colon = rest.find(": ");
    if (colon == std::string_view::npos) continue;
    outcomes.push_back({std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 2))});
  }
  return outcomes;
}

std::string outcome_comment(std::string_view date, std::string_view text) {
  // Control characters become blanks because a line end would break the comment in two in the
  // file. Text of blanks alone leaves just the prefix and date.
  std::string one(text);
  for (char& c : one)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  const size_t first = one.find_first_not_of(' ');
  one = first == std::string::npos ? "" : one.substr(first, one.find_last_not_of(' ') - first + 1);
  return std::string(kOutcomeComment) + std::string(date) + ": " + one;
}

}  // namespace zenqaro
