// How the casebook's values show in a failing test, and the comparison of two records' fields.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "casebook/aaf_record.h"
#include "entry/chart_replies.h"

namespace zenqaro {

inline void PrintTo(const AafDate& d, std::ostream* os) {
  *os << d.day << '.' << d.month << '.' << d.year;
}
inline void PrintTo(const AafClock& t, std::ostream* os) {
  *os << t.hours << ':' << t.minutes << ':' << t.seconds;
}
inline void PrintTo(const AafAngle& a, std::ostream* os) {
  *os << a.degrees << a.side << a.minutes << ':' << a.seconds;
}
inline void PrintTo(const AafZone& z, std::ostream* os) {
  *os << z.hours << 'h' << z.side << z.minutes;
}
inline void PrintTo(const AafLine& l, std::ostream* os) {
  *os << (l.kind == AafLine::Kind::kComment ? "#COM:" : "") << l.text;
}
inline void PrintTo(HouseSystem h, std::ostream* os) {
  *os << (h == HouseSystem::kNone ? '-' : letter_of(h));
}

// Every field of the two records, all but where they lie in a text.
inline void expect_same_fields(const AafRecord& a, const AafRecord& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.first_name, b.first_name);
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.place, b.place);
  EXPECT_EQ(a.country, b.country);
  EXPECT_EQ(a.julian_day, b.julian_day);
  EXPECT_EQ(a.latitude, b.latitude);
  EXPECT_EQ(a.longitude, b.longitude);
  EXPECT_EQ(a.zone, b.zone);
  EXPECT_EQ(a.summer_time, b.summer_time);
  EXPECT_EQ(a.house_system, b.house_system);
  EXPECT_EQ(a.cast_at, b.cast_at);
  EXPECT_EQ(a.exact_zone, b.exact_zone);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.unread_fields, b.unread_fields);
}

}  // namespace zenqaro
