/*
 * Turns a compiled time-zone file into a table of moments and offsets plus an optional POSIX rule,
 * and answers offset and local-time questions from them. The file's bytes and the rule string in
 * its footer are each read through a cursor that throws ZoneError on input it cannot take. Lookups
 * use the table up to its last transition and the rule from there on. Local times are resolved by
 * trying the offsets in force around them, so at_local rests on the UTC lookups alone.
 */
#include "place/zone_rules.h"

#include <date/date.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace zenqaro {

namespace {

constexpr int64_t kDay = 86400;

// --- The POSIX TZ string ---------------------------------------------------------------------

class TzText {
 public:
  explicit TzText(std::string_view text) : text_(text) {}
  bool at_end() const { return i_ == text_.size(); }
  bool take(char c) {
    if (at_end() || text_[i_] != c) return false;
    ++i_;
    return true;
  }
  // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
  bool next_is_digit() const {
    return !at_end() && std::isdigit(static_cast<unsigned char>(text_[i_]));
  }
  [[noreturn]] void fail(const char* what) const {
    throw ZoneError("the zone's rule \"" + std::string(text_) + "\" " + what);
  }
  // A zone abbreviation: three or more letters, or anything between < and >.
  void skip_name() {
    const size_t start = i_;
    if (take('<')) {
      while (!at_end() && text_[i_] != '>') ++i_;
      if (!take('>')) fail("has an unclosed name");
      return;
    }
    while (!at_end() && std::isalpha(static_cast<unsigned char>(text_[i_]))) ++i_;
    // Only the bare form is measured here; a bracketed name such as <+03> has already returned.
    if (i_ - start < 3) fail("has no zone name");
  }
  // Stops after `most_digits` and leaves further digits unread, so the caller's next step meets
  // them. With at most three digits the value stays below 1000, and hours turned into seconds fit
  // an int32_t.
  int number(int most_digits) {
    if (!next_is_digit()) fail("lacks a number");
    int n = 0;
    for (int d = 0; d < most_digits && next_is_digit(); ++d) n = n * 10 + (text_[i_++] - '0');
    return n;
  }
  // [+-]hh[:mm[:ss]], hours up to 167, as seconds.
  int32_t signed_time() {
    const bool negative = take('-');
    if (!negative) take('+');
    int32_t t = number(3) * 3600;
    if (take(':')) {
      t += number(2) * 60;
      if (take(':')) t += number(2);
    }
    // The sign covers the whole time, not just the hours: -1:30 gives -(3600 + 1800) = -5400.
    return negative ? -t : t;
  }
  PosixZoneRule::Date date() {
    PosixZoneRule::Date d;
    if (take('J')) {
      d.kind = PosixZoneRule::Date::kJulianNoLeap;
      d.day = number(3);
      if (d.day < 1 || d.day > 365) fail("has a day outside 1..365");
    } else if (take('M')) {
      d.kind = PosixZoneRule::Date::kMonthWeekDay;
      d.month = number(2);
      if (!take('.')) fail("lacks a week");
      d.week = number(1);
      if (!take('.')) fail("lacks a weekday");
      d.day = number(1);
      // Day needs no lower check, since number() cannot return a negative value.
      if (d.month < 1 || d.month > 12 || d.week < 1 || d.week > 5 || d.day > 6)
        fail("has a month, week or weekday out of range");
    } else {
      d.kind = PosixZoneRule::Date::kZeroBasedDay;
      d.day = number(3);
      if (d.day > 365) fail("has a day outside 0..365");
    }
    // Without a '/' the default of 7200 stays, which is 2:00 local time.
    if (take('/')) d.time = signed_time();
    return d;
  }

 private:
  std::string_view text_;
  size_t i_ = 0;
};

// floor, unlike a plain cast, rounds down before 1970 too: second -1 falls on 31 December 1969,
// not on 1 January.
date::year_month_day civil_date(int64_t seconds) {
  return date::year_month_day{date::floor<date::days>(date::sys_seconds{std::chrono::seconds{seconds}})};
}

// Local midnight of the rule's day in year `y`, as days from 1 JAN 1970.
int64_t rule_day(const PosixZoneRule::Date& d, int y) {
  using namespace date;
  const year yy{y};
  sys_days day;
  switch (d.kind) {
    case PosixZoneRule::Date::kJulianNoLeap:
      // Day 60 is 1 March in every year here. In a leap year 29 February lies before it, so one
      // day is added: 1 January plus 59 + 1 days.
      day = sys_days{yy / January / 1} + days{d.day - 1 + (yy.is_leap() && d.day >= 60 ? 1 : 0)};
      break;
    case PosixZoneRule::Date::kZeroBasedDay:
      // This form does count 29 February, so day 59 is 1 March in a common year and 29 February in
      // a leap year.
      day = sys_days{yy / January / 1} + days{d.day};
      break;
    case PosixZoneRule::Date::kMonthWeekDay: {
      const month m{static_cast<unsigned>(d.month)};
      const weekday wd{static_cast<unsigned>(d.day)};
      // Week 5 has to go through `last`: in a month with only four of that weekday, a fifth would
      // run into the next month.
      day = d.week == 5 ? sys_days{yy / m / wd[last]}
                        : sys_days{yy / m / wd[static_cast<unsigned>(d.week)]};
      break;
    }
  }
  return day.time_since_epoch().count();
}

// --- The compiled zone file ------------------------------------------------------------------

class TzifBytes {
 public:
  explicit TzifBytes(std::string_view bytes) : bytes_(bytes) {}
  size_t position() const { return i_; }
  void skip(size_t n) {
    need(n);
    i_ += n;
  }
  int64_t signed_big_endian(size_t width) {
    need(width);
    uint64_t v = 0;
    // Each byte is widened as unsigned; a negative char would otherwise spread ones over the bytes
    // already gathered.
    for (size_t k = 0; k < width; ++k) v = (v << 8) | static_cast<unsigned char>(bytes_[i_ + k]);
    i_ += width;
    // Four bytes FF FF FF FF give 0xFFFFFFFF, and filling the upper half with ones makes that -1.
    // Width 8 is left out because its sign bit is already in place and a shift by 64 is undefined.
    if (width < 8 && (v >> (8 * width - 1)) != 0) v |= ~uint64_t{0} << (8 * width);  // sign
    return static_cast<int64_t>(v);
  }
  uint32_t count() {
    // The mask undoes the sign extension, so a count with its top bit set becomes a large positive
    // number and fails the limit below. That limit also bounds the vectors from_tzif sizes before
    // it has read their contents.
    const int64_t v = signed_big_endian(4) & 0xFFFFFFFF;
    if (v > 1'000'000) throw ZoneError("the zone file is damaged (a count of " + std::to_string(v) + ")");
    return static_cast<uint32_t>(v);
  }
  uint8_t byte() {
    need(1);
    return static_cast<uint8_t>(bytes_[i_++]);
  }
  std::string_view rest() const { return bytes_.substr(i_); }

 private:
  void need(size_t n) const {
    // Subtracting cannot wrap, because i_ never passes the size; i_ + n could overflow for a huge
    // n.
    if (bytes_.size() - i_ < n) throw ZoneError("the zone file is cut short");
  }
  std::string_view bytes_;
  size_t i_ = 0;
};

struct TzifCounts {
  uint32_t isut, isstd, leap, time, type, chars;
};

// Leaves the cursor on the first data byte, 44 bytes on: 4 of magic, 1 of version, 15 skipped and
// six counts of 4. The counts must be read in this order, which is the file's.
TzifCounts read_header(TzifBytes& in, char& version) {
  if (in.rest().substr(0, 4) != "TZif") throw ZoneError("the zone file is not a compiled zone");
  in.skip(4);
  version = static_cast<char>(in.byte());
  in.skip(15);
  TzifCounts c{};
  c.isut = in.count();
  c.isstd = in.count();
  c.leap = in.count();
  c.time = in.count();
  c.type = in.count();
  c.chars = in.count();
  // from_tzif takes the first type's offset without a further check, so there must be at least
  // one.
  if (c.type == 0) throw ZoneError("the zone file has no local time types");
  return c;
}

void skip_block(TzifBytes& in, const TzifCounts& c, size_t time_width) {
  // A type record takes 6 bytes, a 4-byte offset and two single bytes. With 2 transitions, 1 type,
  // 4 name characters and width 4 the block is 8 + 2 + 6 + 4 = 20 bytes.
  in.skip(size_t{c.time} * time_width + c.time + size_t{c.type} * 6 + c.chars +
          size_t{c.leap} * (time_width + 4) + c.isstd + c.isut);
}

}  // namespace

// --- PosixZoneRule ---------------------------------------------------------------------------

PosixZoneRule PosixZoneRule::parse(std::string_view text) {
  TzText in(text);
  PosixZoneRule r;
  in.skip_name();
  // For "EST5" this stores -18000, as the class counts seconds east.
  r.standard_offset_ = -in.signed_time();  // POSIX counts west positive
  if (in.at_end()) return r;
  in.skip_name();
  r.has_daylight_ = true;
  r.daylight_offset_ = r.standard_offset_ + 3600;
  // The test itself consumes a comma. When it is false, either the text has ended or the cursor
  // stands on the start date.
  if (!in.at_end() && !in.take(',')) {
    r.daylight_offset_ = -in.signed_time();
    if (!in.take(',')) {
      if (!in.at_end()) in.fail("has something after its offsets");
      r.has_daylight_ = false;  // daylight time without rules: never in force
      return r;
    }
  } else if (in.at_end()) {
    r.has_daylight_ = false;
    return r;
  }
  r.start_ = in.date();
  if (!in.take(',')) in.fail("lacks the end of daylight time");
  r.end_ = in.date();
  if (!in.at_end()) in.fail("has something after its rules");
  return r;
}

// Gives the rule's changes in rising order for five years, enough for a change on either side of
// `utc`. For "EST5EDT,M3.2.0,M11.1.0" in 2024, the start is 10 March 2:00 + 5 h = 7:00 UTC and the
// end 3 November 2:00 + 4 h = 6:00 UTC.
std::vector<PosixZoneRule::Change> PosixZoneRule::changes_around(int64_t utc) const {
  const int y = static_cast<int>(civil_date(utc + standard_offset_).year());
  std::vector<Change> changes;
  for (int year = y - 2; year <= y + 2; ++year) {
    // The start is given on standard time, the end on daylight time.
    changes.push_back({rule_day(start_, year) * kDay + start_.time - standard_offset_, daylight_offset_});
    changes.push_back({rule_day(end_, year) * kDay + end_.time - daylight_offset_, standard_offset_});
  }
  // South of the equator the end comes before the start within a year, so the order of insertion
  // is not the order in time.
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.utc < b.utc; });
  return changes;
}

int32_t PosixZoneRule::offset_at(int64_t utc) const {
  if (!has_daylight_) return standard_offset_;
  int32_t offset = standard_offset_;
  for (const Change& c : changes_around(utc)) {
    // A change at exactly `utc` already counts, which matches how the table is searched.
    if (c.utc > utc) break;
    offset = c.offset;
  }
  return offset;
}

std::optional<int64_t> PosixZoneRule::next_change_after(int64_t utc) const {
  if (!has_daylight_) return std::nullopt;
  // Strictly later than `utc`, so a caller can pass the result back in to step from change to
  // change.
  for (const Change& c : changes_around(utc))
    if (c.utc > utc) return c.utc;
  return std::nullopt;
}

// --- ZoneRules -------------------------------------------------------------------------------

ZoneRules ZoneRules::read(const std::string& name) {
  // An empty name would mean the folder itself, and a leading slash or ".." could point outside
  // the database.
  const bool safe = !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
  if (!safe) throw ZoneError("\"" + name + "\" is not a zone name");
  const char* dir = std::getenv("TZDIR");
  const std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ZoneError("the time-zone database has no zone " + name + " (" + path + ")");
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  try {
    return from_tzif(bytes);
  } catch (const ZoneError& e) {
    throw ZoneError(path + ": " + e.what());
  }
}

ZoneRules ZoneRules::from_tzif(std::string_view bytes) {
  TzifBytes in(bytes);
  char version = 0;
  TzifCounts c = read_header(in, version);
  size_t time_width = 4;
  if (version >= '2') {
    // The 32-bit block is followed by a 64-bit one and the rule for later times.
    skip_block(in, c, 4);
    // The second header has counts of its own; those of the skipped block must not be used past
    // this point.
    c = read_header(in, version);
    time_width = 8;
  }
  ZoneRules z;
  z.transitions_.resize(c.time);
  for (int64_t& t : z.transitions_) t = in.signed_big_endian(time_width);
  std::vector<uint8_t> type_of(c.time);
  for (uint8_t& t : type_of) {
    t = in.byte();
    // Checked here so that the lookup in type_offsets further down stays in range.
    if (t >= c.type) throw ZoneError("the zone file names a local time type it lacks");
  }
  std::vector<int32_t> type_offsets(c.type);
  for (int32_t& o : type_offsets) {
    o = static_cast<int32_t>(in.signed_big_endian(4));
    in.skip(2);  // daylight flag and abbreviation
  }
  // Has to land exactly on the end of the block, because the footer is taken from whatever
  // remains.
  in.skip(c.chars + size_t{c.leap} * (time_width + 4) + c.isstd + c.isut);
  // The binary searches in offset_at and next_change_after need rising moments.
  if (!std::is_sorted(z.transitions_.begin(), z.transitions_.end()))
    throw ZoneError("the zone file's transitions are out of order");
  // Resolving the types now keeps offsets_ parallel to transitions_, with one entry for each.
  for (uint8_t t : type_of) z.offsets_.push_back(type_offsets[t]);
  z.first_offset_ = type_offsets[0];
  if (time_width == 8) {
    const std::string_view footer = in.rest();
    if (footer.size() >= 2 && footer.front() == '\n') {
      const size_t end = footer.find('\n', 1);
      // The rule lies between two newlines: in "\nEST5EDT\n" the second is at 8, so 7 characters
      // are taken. With no second newline, npos as the length takes the rest.
      const std::string_view rule = footer.substr(1, end == std::string_view::npos ? end : end - 1);
      if (!rule.empty()) z.rule_ = PosixZoneRule::parse(rule);
    }
  }
  return z;
}

int32_t ZoneRules::offset_at(int64_t utc) const {
  if (transitions_.empty()) return rule_ ? rule_->offset_at(utc) : first_offset_;
  // This case must come before the search: it guarantees that at least one transition is at or
  // before `utc`, so the index below cannot go under 0.
  if (utc < transitions_.front()) return first_offset_;
  if (rule_ && utc >= transitions_.back()) return rule_->offset_at(utc);
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utc);
  return offsets_[static_cast<size_t>(after - transitions_.begin()) - 1];
}

std::optional<int64_t> ZoneRules::next_change_after(int64_t utc) const {
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utc);
  if (after != transitions_.end()) return *after;
  if (!rule_) return std::nullopt;
  return rule_->next_change_after(utc);
}

LocalMoment ZoneRules::at_local(int64_t local) const {
  // The stretches of one offset around the local time: no offset reaches two days.
  struct Stretch {
    int64_t from;
    int32_t offset;
  };
  // The first stretch has no lower bound, since its offset was in force before the window opened.
  std::vector<Stretch> stretches{{std::numeric_limits<int64_t>::min(), offset_at(local - 2 * kDay)}};
  for (std::optional<int64_t> t = next_change_after(local - 2 * kDay); t && *t < local + 2 * kDay;
       t = next_change_after(*t))
    stretches.push_back({*t, offset_at(*t)});

  std::vector<LocalMoment> moments;
  for (size_t i = 0; i < stretches.size(); ++i) {
    // 1:30 on 3 November 2024 in New York gives 5:30 UTC at -4 h and 6:30 UTC at -5 h. The change
    // is at 6:00, so both lie inside their stretches and the time is a repeated one.
    const int64_t utc = local - stretches[i].offset;
    const bool inside = utc >= stretches[i].from &&
                        (i + 1 == stretches.size() || utc < stretches[i + 1].from);
    if (inside) moments.push_back({stretches[i].offset, utc, ClockChange::kNone});
  }
  if (!moments.empty()) {
    // Shown twice: the first time, which is on the offset of before the change.
    LocalMoment first = moments.front();
    if (moments.size() > 1) first.change = ClockChange::kRepeated;
    return first;
  }
  // Skipped: the clocks were put forward over it; it is read on the offset of before.
  for (size_t i = 1; i < stretches.size(); ++i) {
    const int32_t before = stretches[i - 1].offset;
    // 2:30 on 10 March 2024 in New York gives 7:30 UTC on the old offset, past the change at 7:00,
    // and 6:30 on the new one, before it. The result is 7:30 UTC, which the clocks there showed as
    // 3:30.
    if (local - before >= stretches[i].from && local - stretches[i].offset < stretches[i].from)
      return {before, local - before, ClockChange::kSkipped};
  }
  const int32_t offset = offset_at(local);
  return {offset, local - offset, ClockChange::kSkipped};
}

}  // namespace zenqaro
