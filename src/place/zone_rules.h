// The rules of one time zone from the system's time-zone database (tzdata's compiled files in
// /usr/share/zoneinfo): the offset from Greenwich at any moment, with daylight saving as it was
// in that year, war time, and local mean time before the place had standard time. The files are
// read directly; the process's own time zone (TZ) is never consulted or changed.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zenqaro {

class ZoneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A local clock time that the clocks at the place skipped (put forward over it) or showed twice
// (put back over it).
enum class ClockChange { kNone, kSkipped, kRepeated };

// What a local clock time was at the place.
struct LocalMoment {
  int32_t offset = 0;  // seconds east of Greenwich
  int64_t utc = 0;     // the moment, in seconds from 1 JAN 1970 0:00 Greenwich
  ClockChange change = ClockChange::kNone;
};

// The rule of a zone's file for the times after its last transition: a POSIX TZ string such as
// "EST5EDT,M3.2.0,M11.1.0", with tzdata's extension of rule times below 0 and past 24 hours.
class PosixZoneRule {
 public:
  // Throws ZoneError for a string it cannot read.
  static PosixZoneRule parse(std::string_view text);
  int32_t offset_at(int64_t utc) const;
  // The first moment after `utc` when the offset changes by the rule, if any.
  std::optional<int64_t> next_change_after(int64_t utc) const;

  struct Date {
    enum Kind { kJulianNoLeap, kZeroBasedDay, kMonthWeekDay } kind = kMonthWeekDay;
    int day = 0;  // Jn: 1..365; n: 0..365; Mm.w.d: the weekday, 0 Sunday
    int week = 0;     // 1..5, 5 the last
    int month = 0;    // 1..12
    int32_t time = 7200;  // seconds after local midnight of that day
  };

 private:
  struct Change {
    int64_t utc;
    int32_t offset;  // in force from then on
  };
  std::vector<Change> changes_around(int64_t utc) const;

  int32_t standard_offset_ = 0;  // seconds east
  bool has_daylight_ = false;
  int32_t daylight_offset_ = 0;
  Date start_, end_;
};

class ZoneRules {
 public:
  // The zone named `name` ("America/New_York") from the database in TZDIR, else
  // /usr/share/zoneinfo. Throws ZoneError when there is no such zone or its file is damaged.
  static ZoneRules read(const std::string& name);
  // From the bytes of a compiled zone file (TZif, versions 1 to 4).
  static ZoneRules from_tzif(std::string_view bytes);

  // The offset from Greenwich, in seconds east, at the moment `utc`.
  int32_t offset_at(int64_t utc) const;
  // The moment of a local clock time, `local` seconds from 1 JAN 1970 0:00 on the place's clocks.
  // A time the clocks showed twice is taken the first time, and a time they skipped with the
  // offset in force before they were put forward: in both cases the offset of before the change.
  LocalMoment at_local(int64_t local) const;

 private:
  std::optional<int64_t> next_change_after(int64_t utc) const;

  std::vector<int64_t> transitions_;   // moments, rising
  std::vector<int32_t> offsets_;       // offset from each transition on
  int32_t first_offset_ = 0;           // before the first transition
  std::optional<PosixZoneRule> rule_;  // after the last transition
};

}  // namespace zenqaro
