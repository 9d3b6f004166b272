// The zone rules read from the system's compiled tzdata files, checked against the C library's
// reading of the same database (`TZ=ZONE date` in a child process).
#include <gtest/gtest.h>

#include <date/date.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "place/gazetteer.h"
#include "place/zone_rules.h"
#include "support/system_zone_clock.h"

namespace zenqaro {
namespace {

using testing::read_with_date;

int64_t clock_seconds(int y, unsigned m, unsigned d, int hours, int minutes) {
  const date::sys_days day{date::year{y} / date::month{m} / date::day{d}};
  return int64_t{day.time_since_epoch().count()} * 86400 + hours * 3600 + minutes * 60;
}

// Moments from 1850 to 2150, every 73 days and 5 hours: every season, both sides of the
// standard-time changes of the 19th century, and a century past the files' last transitions,
// where the rule of the file's end holds.
std::vector<int64_t> sample_moments() {
  std::vector<int64_t> moments;
  for (int64_t m = clock_seconds(1850, 1, 1, 0, 0); m < clock_seconds(2150, 1, 1, 0, 0);
       m += 73 * 86400 + 5 * 3600)
    moments.push_back(m);
  return moments;
}

// Every zone the gazetteer names, at every sample moment: the offset is the C library's, and the
// local clock reading of that moment leads back to it.
TEST(ZoneRules, EveryZoneOfTheGazetteerAgreesWithTheCLibrary) {
  const std::vector<int64_t> moments = sample_moments();
  const std::vector<std::string> zones = gazetteer_zones();
  ASSERT_GT(zones.size(), 300u);
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    const ZoneRules rules = ZoneRules::read(zone);
    const auto readings = read_with_date(zone, moments);
    int faults = 0;
    for (size_t i = 0; i < moments.size() && faults < 3; ++i) {
      const int64_t utc = moments[i];
      const int32_t offset = readings[i].offset;
      const LocalMoment back = rules.at_local(utc + offset);
      const bool agrees = rules.offset_at(utc) == offset && back.utc + back.offset == utc + offset &&
                          back.change != ClockChange::kSkipped &&
                          (back.change == ClockChange::kRepeated || back.utc == utc);
      if (!agrees) {
        ++faults;
        ADD_FAILURE() << "at " << readings[i].local << " local (" << utc << "): offset "
                      << rules.offset_at(utc) << ", the C library's " << offset;
      }
    }
  }
}

// A time the clocks showed twice is taken the first time, a time they skipped on the offset of
// before: New York, 28 OCT 1990 1.30 A.M. (clocks back at 2 A.M. EDT) and 1 APR 1990 2.30 A.M.
// (forward at 2 A.M. EST); London's 1.30 A.M. of 28 MAR 1982 and 24 OCT 1982; Sydney's
// 2.30 A.M. of 26 OCT 1997 (forward) and 30 MAR 1997 (back at 3 A.M.).
TEST(ZoneRules, RepeatedAndSkippedTimesAreTakenOnTheOffsetOfBefore) {
  struct Case {
    const char* zone;
    int64_t local;
    ClockChange change;
    int32_t offset;
  };
  const Case cases[] = {
      {"America/New_York", clock_seconds(1990, 10, 28, 1, 30), ClockChange::kRepeated, -4 * 3600},
      {"America/New_York", clock_seconds(1990, 4, 1, 2, 30), ClockChange::kSkipped, -5 * 3600},
      {"Europe/London", clock_seconds(1982, 10, 24, 1, 30), ClockChange::kRepeated, 3600},
      {"Europe/London", clock_seconds(1982, 3, 28, 1, 30), ClockChange::kSkipped, 0},
      {"Australia/Sydney", clock_seconds(1997, 3, 30, 2, 30), ClockChange::kRepeated, 11 * 3600},
      {"Australia/Sydney", clock_seconds(1997, 10, 26, 2, 30), ClockChange::kSkipped, 10 * 3600},
      {"America/New_York", clock_seconds(1990, 10, 28, 0, 59), ClockChange::kNone, -4 * 3600},
      {"America/New_York", clock_seconds(1990, 10, 28, 2, 0), ClockChange::kNone, -5 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local));
    const LocalMoment m = ZoneRules::read(c.zone).at_local(c.local);
    EXPECT_EQ(m.change, c.change);
    EXPECT_EQ(m.offset, c.offset);
    EXPECT_EQ(m.utc, c.local - c.offset);
    // The C library: an hour later the offset has changed; on a repeated time its clock shows
    // the same reading again on the new offset, on a skipped one the moment is past the gap.
    const auto readings = read_with_date(c.zone, {m.utc - 3600, m.utc, m.utc + 3600});
    EXPECT_EQ(readings[0].offset, c.offset);
    if (c.change == ClockChange::kRepeated) {
      EXPECT_EQ(readings[1].offset, c.offset);
      EXPECT_NE(readings[2].offset, c.offset);
      EXPECT_EQ(readings[2].local.substr(11), readings[1].local.substr(11)) << "shown twice";
    } else if (c.change == ClockChange::kSkipped) {
      EXPECT_NE(readings[1].offset, c.offset);
      EXPECT_EQ(readings[1].offset - c.offset, 3600) << "an hour forward";
    } else {
      EXPECT_EQ(readings[1].offset, c.offset);
    }
  }
}

TEST(ZoneRules, RulesOfTheFilesEndsAsTzdataWritesThem) {
  struct Case {
    const char* rule;
    int64_t utc;
    int32_t offset;
  };
  const int64_t july_2030 = clock_seconds(2030, 7, 1, 12, 0);
  const int64_t january_2030 = clock_seconds(2030, 1, 15, 12, 0);
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", july_2030, -4 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", january_2030, -5 * 3600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", january_2030, 11 * 3600},  // the southern summer
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", july_2030, 10 * 3600},
      {"<+0530>-5:30", july_2030, 19800},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", january_2030, 0},  // Dublin: its winter time is the "daylight" one
      {"IST-1GMT0,M10.5.0,M3.5.0/1", july_2030, 3600},
      // Nuuk: the change at -1:00 (1:00 Greenwich), the Saturday evening before the last Sunday
      // of March.
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", clock_seconds(2030, 3, 31, 1, 30), -3600},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", clock_seconds(2030, 3, 31, 0, 30), -7200},
      // Jerusalem: the Friday before the last Sunday of March, given as Thursday 26:00.
      {"IST-2IDT,M3.4.4/26,M10.5.0", clock_seconds(2030, 3, 29, 0, 30), 3 * 3600},
      {"IST-2IDT,M3.4.4/26,M10.5.0", clock_seconds(2030, 3, 28, 23, 30), 2 * 3600},
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", january_2030, 13 * 3600 + 45 * 60},
      {"EST5EDT,J60/2,J300/2", clock_seconds(2032, 3, 1, 12, 0), -4 * 3600},  // J60 is 1 MAR
      {"EST5EDT,59/2,299/2", clock_seconds(2032, 2, 29, 12, 0), -4 * 3600},   // day 59: 29 FEB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(PosixZoneRule::parse(c.rule).offset_at(c.utc), c.offset);
  }
  for (const char* refused : {"EST", "E5", "EST5EDT,M3.2.0", "<EST5", "EST5EDT,M13.1.0,M11.1.0",
                              "EST5EDT,M3.6.0,M11.1.0", "EST5EDT,J0,J300", "EST5EDT,M3.2.0,M11.1.0x"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(PosixZoneRule::parse(refused), ZoneError);
  }
}

std::string zone_file(const std::string& name) {
  std::ifstream in("/usr/share/zoneinfo/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file cut anywhere is read (when only its end rule is cut off) or refused as damaged; it is
// never read past its end (the sanitizers watch).
TEST(ZoneRules, ACutOrDamagedFileIsRefused) {
  const std::string whole = zone_file("America/New_York");
  ASSERT_GT(whole.size(), 1000u);
  for (size_t n = 0; n < whole.size(); ++n) {
    try {
      (void)ZoneRules::from_tzif(std::string_view(whole).substr(0, n));
    } catch (const ZoneError&) {
    }
  }
  std::string wrong = whole;
  wrong[0] = 'X';
  EXPECT_THROW(ZoneRules::from_tzif(wrong), ZoneError);
  EXPECT_THROW(ZoneRules::from_tzif(whole.substr(0, 60)), ZoneError);
  for (const char* name : {"No/Such_Zone", "../../etc/passwd", "/etc/passwd", ""})
    EXPECT_THROW(ZoneRules::read(name), ZoneError) << name;
}

}  // namespace
}  // namespace zenqaro
