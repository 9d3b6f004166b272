// Charts made from a seed: every field the dialog accepts, drawn so that the edges come up
// often (years before the Gregorian reform and far from 1900, the poles' last accepted
// latitudes, the date line, the widest zones, the three house systems, options at the ends of
// their ranges). The same seed always gives the same chart.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "control/chart_state.h"
#include "control/options.h"
#include "entry/entry_checks.h"

namespace zenqaro::testing {

// SplitMix64: small, fast and the same on every compiler (the standard distributions are not).
class SeededDraws {
 public:
  explicit SeededDraws(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from lo to hi, both included.
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool one_in(int n) { return next() % static_cast<uint64_t>(n) == 0; }
  template <typename T, size_t N>
  const T& pick(const std::array<T, N>& from) {
    return from[next() % N];
  }

 private:
  uint64_t state_;
};

// One generated chart: its dialog replies, the options set before the dialog, and the values
// the dialog must have taken from the replies.
struct GeneratedChart {
  uint64_t seed = 0;
  std::string replies;          // the dialog's lines, ending with RETURN in the correction menu
  std::array<double, kOptionSlots> options{};  // slots 1..30; presets 24..27 among them
  double year = 0, zone = 0, longitude = 0, latitude = 0;
  char house_system = 'P';
  std::string describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "seed %llu: year %g zone %g longitude %g latitude %g houses %c",
                  static_cast<unsigned long long>(seed), year, zone, longitude, latitude,
                  house_system);
    return text + std::string(" replies ") + replies;
  }
};

namespace generated_detail {

inline std::string formatted(const char* format, double v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// DD.MM or DDD.MM with a sign for the east or south: `whole` degrees and `minutes`.
inline std::string coordinate_reply(int whole, int minutes, bool negative, int degree_digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*d.%02d", negative ? "-" : "", degree_digits, whole, minutes);
  return text;
}

// Four characters of year: "1990", "  -5", "0044", " 800".
inline std::string year_text(int year, SeededDraws& d) {
  char text[16];
  if (year >= 0 && d.one_in(3))
    std::snprintf(text, sizeof text, "%04d", year);
  else
    std::snprintf(text, sizeof text, "%4d", year);
  return text;
}

inline int drawn_year(SeededDraws& d) {
  static constexpr std::array<int, 12> kEdges = {-999, -1, 0, 1, 1581, 1582, 1583, 1900, 2099, 2100, 5000, 9999};
  switch (d.between(0, 5)) {
    case 0: return d.pick(kEdges);
    case 1: return d.between(-999, 1581);   // before the Gregorian calendar
    case 2: return d.between(2100, 9999);   // far after 1900
    case 3: return d.between(1000, 1581);
    default: return d.between(1582, 2100);
  }
}

}  // namespace generated_detail

// The chart of seed `seed`. Every fourth chart has the house system, zone, longitude and
// latitude preset from the options (shown by the dialog without asking).
inline GeneratedChart generated_chart(uint64_t seed) {
  using namespace generated_detail;
  SeededDraws d(seed * 0x2545F4914F6CDD1Dull + 17);
  GeneratedChart c;
  c.seed = seed;

  static constexpr std::array<const char*, 6> kQuestions = {"Q", "WILL IT RAIN", "WHERE IS IT?",
                                                            "LOST RING", "JOB", "A 12 LETTERS"};
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "dec"};
  // A day its month has in the calendar of its date (the 31st of a short month becomes its
  // last day, and the ten days the Gregorian reform left out become 15 October 1582). The
  // draws are made one by one, so that every compiler takes them in the same order.
  int day = d.between(1, 31);
  const int year = drawn_year(d);
  c.year = year;
  const size_t month = static_cast<size_t>(d.between(0, 11));
  const std::string year_reply = year_text(year, d);
  day = std::min(day, days_in_month(year, static_cast<int>(month) + 1));
  if (!date_exists(year, static_cast<int>(month) + 1, day)) day = 15;
  char date[32];
  std::snprintf(date, sizeof date, "%02d %s %s", day, kMonths[month], year_reply.c_str());

  // The clock: 1.00 to 12.59, A.M. or P.M., the last minutes of the hour often.
  const int hour = d.between(1, 12);
  const int minutes = d.one_in(8) ? d.between(55, 59) : d.between(0, 59);
  char time[16];
  std::snprintf(time, sizeof time, d.one_in(4) ? "%d:%02d" : "%d.%02d", hour, minutes);

  // The zone: whole hours, the widest ones, or quarter hours.
  static constexpr std::array<double, 5> kZoneEdges = {-12, 12, 0, -11.75, 11.75};
  c.zone = d.one_in(3) ? d.pick(kZoneEdges) : d.between(-48, 48) / 4.0;

  // The longitude: the date line's last accepted minutes, Greenwich, or anywhere.
  int lon_whole = d.between(0, 179), lon_minutes = d.between(0, 59);
  if (d.one_in(4)) lon_whole = 179, lon_minutes = 59;
  if (d.one_in(10)) lon_whole = 0, lon_minutes = 0;
  const bool east = d.one_in(2);
  const std::string lon_reply = coordinate_reply(lon_whole, lon_minutes, east, lon_whole >= 100 ? 3 : 2);
  c.longitude = (east ? -1 : 1) * (lon_whole + lon_minutes / 100.0);

  // The latitude: the equator, the last accepted minutes before a pole, or anywhere.
  int lat_whole = d.between(0, 89), lat_minutes = d.between(0, 59);
  switch (d.between(0, 7)) {
    case 0: lat_whole = 89, lat_minutes = 59; break;
    case 1: lat_whole = 0, lat_minutes = 0; break;
    case 2: lat_whole = d.between(66, 89); break;  // inside the polar circles
    default: break;
  }
  const bool south = lat_whole + lat_minutes > 0 && d.one_in(2);
  const std::string lat_reply = coordinate_reply(lat_whole, lat_minutes, south, 2);
  c.latitude = (south ? -1 : 1) * (lat_whole + lat_minutes / 100.0);

  static constexpr std::array<char, 3> kHouses = {'P', 'R', 'K'};
  c.house_system = kHouses[seed % 3];

  // Options: each at an end of its range, its default, or a value between.
  ChartState defaults;
  reset(defaults);
  set_option_defaults(defaults);
  for (int n = 1; n < kOptionSlots; ++n) c.options[n] = defaults.options[n];
  static constexpr std::array<int, 13> kOrbs = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 22, 23};
  static constexpr std::array<int, 8> kBytes = {14, 15, 16, 17, 18, 19, 20, 28};
  static constexpr std::array<int, 5> kSwitches = {1, 3, 21, 29, 30};
  if (!d.one_in(3)) {
    for (int n : kOrbs) {
      static constexpr std::array<double, 4> kOrbValues = {0, 180, 0.01, 179.99};
      if (d.one_in(2)) c.options[n] = d.one_in(2) ? d.pick(kOrbValues) : d.between(0, 18000) / 100.0;
    }
    for (int n : kBytes) {
      static constexpr std::array<double, 5> kByteValues = {0, 255, 13, 27, 10};
      if (d.one_in(3)) c.options[n] = d.pick(kByteValues);
    }
    for (int n : kSwitches) {
      static constexpr std::array<double, 6> kSwitchValues = {0, 1, -1e7, 1e7, 2, -1};
      if (d.one_in(2)) c.options[n] = d.pick(kSwitchValues);
    }
  }

  const bool presets = seed % 4 == 3;
  std::string replies = std::string(d.pick(kQuestions)) + "\n" + date + "\n" + time + "\n" +
                        (d.one_in(2) ? "A" : "P") + "\n";
  if (presets) {
    c.options[24] = c.zone;
    c.options[25] = c.longitude;
    c.options[26] = c.latitude;
    c.options[27] = c.house_system == 'P' ? 1 : c.house_system == 'R' ? 2 : 3;
  } else {
    replies += formatted("%g", c.zone) + "\n" + lon_reply + "\n" + lat_reply + "\n" +
               std::string(1, c.house_system) + "\n";
  }
  c.replies = replies + "\r";
  return c;
}

}  // namespace zenqaro::testing
