// The time of day from the system clock, or fixed by the settings.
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
    time_t seconds = ts.tv_sec + (ts.tv_nsec >= 500'000'000 ? 1 : 0);
    tm local{};
    ::localtime_r(&seconds, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
  }
};

}  // namespace

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char hi = text[static_cast<size_t>(i * 3)], lo = text[static_cast<size_t>(i * 3 + 1)];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
    parts[i] = (hi - '0') * 10 + (lo - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return TimeOfDay{parts[0], parts[1], parts[2]};
}

std::unique_ptr<Clock> make_clock(const PlatformSettings& settings) {
  if (settings.clock) {
    if (auto t = parse_time_of_day(*settings.clock)) return std::make_unique<FixedClock>(*t);
  }
  return std::make_unique<SystemClock>();
}

}  // namespace zenqaro
