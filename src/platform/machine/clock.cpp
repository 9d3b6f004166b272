// The date and the time of day from the system clock, or fixed by the settings.
#include "platform/machine/clock.h"

#include <time.h>

namespace zenqaro {

namespace {

// The system's local time of day, the seconds rounded to the nearest second.
class SystemClock : public Clock {
 public:
  TimeOfDay now() const override {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // The half second is carried before the conversion to local time, so it runs through minutes,
    // hours and midnight: 10:59:59.6 becomes 11:00:00, never a seconds value of 60.
    time_t seconds = ts.tv_sec + (ts.tv_nsec >= 500'000'000 ? 1 : 0);
    tm local{};
    ::localtime_r(&seconds, &local);
    // A leap second can make tm_sec 60; it is held to 59, the highest value TimeOfDay takes.
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
  }
};

// The `count` digits from `at` as a number; nothing unless all are digits.
std::optional<int> digits_at(std::string_view text, size_t at, size_t count) {
  int value = 0;
  // There is no bounds check here: the caller must have made sure that at + count lies within the
  // text.
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// "YYYY-MM-DD" of a day that is on the Gregorian calendar.
std::optional<ClockDate> parse_date(std::string_view text) {
  // The length is tested first because the separator tests and digits_at index the text unchecked.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits_at(text, 0, 4), month = digits_at(text, 5, 2), day = digits_at(text, 8, 2);
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is known to be 1..12 here, so it can index the table, whose entry 0 only fills the
  // place before January. February has 29 days in 2000 and 2024, but 28 in 1900.
  const int length = *month == 2 && leap_year(*year) ? 29 : kDays[*month];
  if (*day > length) return std::nullopt;
  return ClockDate{*year, *month, *day};
}

}  // namespace

ClockDate system_date() {
  const time_t seconds = ::time(nullptr);
  tm local{};
  ::localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, so a tm of 124, 1, 29 gives 2024-02-29.
  return ClockDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ClockDate Clock::today() const { return system_date(); }

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    // Each field starts three characters after the last: hours at 0, minutes at 3, seconds at 6.
    const char hi = text[static_cast<size_t>(i * 3)], lo = text[static_cast<size_t>(i * 3 + 1)];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
    parts[i] = (hi - '0') * 10 + (lo - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return TimeOfDay{parts[0], parts[1], parts[2]};
}

std::optional<ClockSetting> parse_clock_setting(std::string_view text) {
  // The two forms differ in length (8 and 19 characters), so a text can match only one of them.
  if (auto time = parse_time_of_day(text)) return ClockSetting{std::nullopt, *time};
  if (text.size() != 19 || text[10] != ' ') return std::nullopt;
  const auto date = parse_date(text.substr(0, 10));
  const auto time = parse_time_of_day(text.substr(11));
  // A bad half refuses the whole setting: "2023-02-29 10:00:00" gives nothing, not 10:00:00 alone.
  if (!date || !time) return std::nullopt;
  return ClockSetting{*date, *time};
}

std::unique_ptr<Clock> make_clock(const PlatformSettings& settings) {
  if (settings.clock) {
    // A setting that does not parse raises no error; the system clock is used as if none were
    // given.
    if (auto fixed = parse_clock_setting(*settings.clock)) {
      if (fixed->date) return std::make_unique<FixedClock>(fixed->time, *fixed->date);
      return std::make_unique<FixedClock>(fixed->time);
    }
  }
  return std::make_unique<SystemClock>();
}

}  // namespace zenqaro
