// The AAF reader on any bytes: the records lie one after another in the text, each written out
// again reads back with the same fields, and a record that gives replies gives replies the
// dialog takes, whose chart kept and reopened is the same chart again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "casebook/aaf_record.h"
#include "casebook/chart_record.h"
#include "entry/chart_replies.h"
#include "entry/entry_checks.h"

namespace {

using namespace zenqaro;

void check(bool condition) {
  if (!condition) std::abort();
}

// The fields of a record written and read again: the same, the Julian day to the six decimals
// it is written with; fields that could not be read are written as unknown.
void check_written_again(const AafRecord& r) {
  const std::vector<AafRecord> again = read_aaf(aaf_text(r));
  check(again.size() == 1);
  const AafRecord& a = again[0];
  check(a.name == r.name && a.first_name == r.first_name && a.type == r.type && a.date == r.date &&
        a.time == r.time && a.place == r.place && a.country == r.country);
  check(a.julian_day.has_value() == r.julian_day.has_value());
  if (a.julian_day) check(std::fabs(*a.julian_day - *r.julian_day) <= 5.1e-7);
  check(a.latitude == r.latitude && a.longitude == r.longitude && a.zone == r.zone &&
        a.summer_time == r.summer_time);
  check(a.house_system == r.house_system && a.cast_at == r.cast_at);
  check(a.exact_zone.has_value() == r.exact_zone.has_value());
  if (a.exact_zone) check(std::fabs(*a.exact_zone - *r.exact_zone) <= 5.1e-7);
  check(a.lines == r.lines);
  check(a.unread_fields.empty());
}

// Replies the dialog's own checks take, and the chart they fill kept and reopened.
void check_replies(const ChartReplies& replies, const ChartState& blank) {
  check(replies.question && replies.date && replies.time && replies.meridiem && replies.zone &&
        replies.longitude && replies.latitude && replies.house_system);
  check(check_date(*replies.date, blank.month_length).has_value());
  check(check_time(*replies.time).has_value());
  check(*replies.meridiem == 'A' || *replies.meridiem == 'P');
  check(zone_in_range(*replies.zone));
  check(check_longitude(*replies.longitude, true).has_value());
  check(check_latitude(*replies.latitude, true).has_value());
  for (char c : *replies.question) check(static_cast<unsigned char>(c) >= 32);
  ChartState chart = blank;
  check(store_replies(chart, replies, nullptr));

  const AafRecord kept = record_of_chart(chart, "", "", "");
  const std::vector<AafRecord> read = read_aaf(aaf_text(kept));
  check(read.size() == 1);
  std::string note, refusal;
  const std::optional<ChartReplies> again = replies_of_record(read[0], std::nullopt, note, refusal);
  check(again.has_value() && note.empty() && refusal.empty());
  check(again->question == replies.question && again->longitude == replies.longitude &&
        again->latitude == replies.latitude && again->house_system == replies.house_system);
  check(std::fabs(*again->zone - *replies.zone) <= 5.1e-7);
  ChartState reopened = blank;
  check(store_replies(reopened, *again, nullptr));
  const AafRecord kept_again = record_of_chart(reopened, "", "", "");
  check(std::fabs(*kept_again.julian_day - *kept.julian_day) <= 1e-6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ChartState blank = [] {
    ChartState chart;
    reset(chart);
    return chart;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<AafRecord> records = read_aaf(text);
  for (size_t i = 0; i < records.size(); ++i) {
    const AafRecord& r = records[i];
    check(r.begin <= r.insert_at && r.insert_at <= r.end && r.end <= size);
    check(text[r.begin] == '#');
    check(i + 1 == records.size() ? r.end == size : r.end == records[i + 1].begin);
    check(r.line_end == "\n" || r.line_end == "\r\n" || r.line_end == "\r");
    check_written_again(r);
    record_question(r);
    record_outcomes(r);
    std::string note, refusal;
    const std::optional<ChartReplies> replies = replies_of_record(r, std::nullopt, note, refusal);
    check(replies.has_value() == refusal.empty());
    if (replies) check_replies(*replies, blank);
  }
  return 0;
}
