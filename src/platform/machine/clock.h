// The stand-in PC's clock: the date and the time of day, from the system or fixed by
// ZENQARO_CLOCK.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/machine/settings.h"

namespace zenqaro {

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0;  // 24-hour clock, seconds rounded
};
// A day of the Gregorian calendar.
struct ClockDate {
  int year = 0, month = 0, day = 0;  // month 1..12
};
// "HH:MM:SS" with two digits each, 00:00:00 to 23:59:59; nothing for any other text.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);
// A fixed clock setting: "HH:MM:SS" fixes the time of day (the date stays the system's), and
// "YYYY-MM-DD HH:MM:SS" the date as well (years 0001 to 9999, a day its month has).
struct ClockSetting {
  std::optional<ClockDate> date;
  TimeOfDay time;
};
std::optional<ClockSetting> parse_clock_setting(std::string_view text);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay now() const = 0;
  // Today's date; the system's local date unless the clock fixes one.
  virtual ClockDate today() const;
};
// The system's local date.
ClockDate system_date();
// The system clock, or the fixed time (and date) of ZENQARO_CLOCK.
std::unique_ptr<Clock> make_clock(const PlatformSettings& settings);
class FixedClock : public Clock {
 public:
  explicit FixedClock(TimeOfDay t) : t_(t) {}
  FixedClock(TimeOfDay t, ClockDate date) : t_(t), date_(date) {}
  TimeOfDay now() const override { return t_; }
  ClockDate today() const override { return date_ ? *date_ : system_date(); }

 private:
  TimeOfDay t_;
  std::optional<ClockDate> date_;
};

}  // namespace zenqaro
