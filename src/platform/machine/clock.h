// The stand-in PC's clock: the time of day, from the system or fixed by ZENQARO_CLOCK.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/machine/settings.h"

namespace zenqaro {

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0;  // 24-hour clock, seconds rounded
};
// "HH:MM:SS" with two digits each, 00:00:00 to 23:59:59; nothing for any other text.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay now() const = 0;
};
// The system clock, or the fixed time of ZENQARO_CLOCK.
std::unique_ptr<Clock> make_clock(const PlatformSettings& settings);
class FixedClock : public Clock {
 public:
  explicit FixedClock(TimeOfDay t) : t_(t) {}
  TimeOfDay now() const override { return t_; }

 private:
  TimeOfDay t_;
};

}  // namespace zenqaro
