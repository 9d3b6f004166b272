// A chart as an AAF record, and a record as the replies the dialog takes: the casebook keeps
// every chart cast, and any record (the casebook's or another program's) can be cast again
// through the dialog's own checks.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casebook/aaf_record.h"
#include "control/chart_state.h"
#include "entry/chart_replies.h"

namespace zenqaro {

// The comments Zenqaro writes: the question in full ("#COM:Question: WILL IT RAIN, OR NOT?"),
// and what happened, a dated line each ("#COM:Outcome 2027-01-05: IT RAINED").
inline constexpr std::string_view kQuestionComment = "Question: ";
inline constexpr std::string_view kOutcomeComment = "Outcome ";

// A moment as ISO 8601 local time with its offset from Greenwich: "2027-01-05T14:45:00+01:00".
std::string iso_8601_text(const std::tm& local, long offset_seconds);
// The moment `when` on this computer's clocks (its TZ), as iso_8601_text writes it.
std::string iso_8601_local_time(std::time_t when);

// The record of a chart whose fields the dialog has filled (casting is not needed; after
// casting, a Placidus or Koch chart near the poles holds Regiomontanus instead of the system
// chosen): the question as the name (in UTF-8), no first name, type `e`; the local date and
// time on the 24-hour clock (2.45 P.M. is 14:45, 12.xx A.M. is 00:xx; minutes typed past 59
// and days past their month's end are carried, as the chart counts them); `place` and
// `country` (UTF-8, empty for `*`); the Julian day of the chart moment in UT (its day number
// and Greenwich day fraction, less half a day); the latitude, longitude and zone as the chart
// holds them, to the minute (a zone of 0 is 0hw00), with summer-time flag 0; the house system,
// `cast_at` and a zone that is no whole number of minutes in the #ZQ1: chunk; the question in
// full as a comment.
AafRecord record_of_chart(const ChartState& chart, const std::string& place,
                          const std::string& country, const std::string& cast_at);

// The local moment of a record. The A93 date and time with the zone give it; the Julian day
// takes their place where they are missing or disagree with it by more than a minute, and the
// zone is found from the two where the record gives none. The summer-time flag 1 puts the
// clocks an hour ahead of the zone; L takes local mean time at the record's longitude.
struct RecordMoment {
  int year = 0, month = 0, day = 0;  // the local date, in the calendar of julian_day_number
  int minutes = 0;                   // the local time, minutes after midnight
  double zone = 0;                   // hours behind Greenwich
};
// Nothing, with the reason in `refusal`, when the record does not give the moment; `note` says
// when the Julian day was taken over the date and time, or gave the zone.
std::optional<RecordMoment> record_moment(const AafRecord& record, std::string& note,
                                          std::string& refusal);

// The replies of a record in the dialog's forms: the question (in the PC's bytes; control
// characters left out), the date "02 SEP 1990", the time "2.45" and 'P', the zone in hours
// behind Greenwich, the longitude and latitude as the dialog takes them typed ("74.00",
// "122.07", "-14.40"; "40.43", "-33.52"; seconds rounded to the minute), and the house system
// of the record's #ZQ1: chunk, else `houses`, else Regiomontanus. Nothing, with the reason in
// `refusal`, when the record lacks a field or the dialog would refuse one; `note` as
// record_moment gives it.
std::optional<ChartReplies> replies_of_record(const AafRecord& record,
                                              std::optional<HouseSystem> houses, std::string& note,
                                              std::string& refusal);

// The record's question in UTF-8: its full-question comment, else its name (after its first
// name, when it has one); empty when it has neither.
std::string record_question(const AafRecord& record);

// The outcomes recorded, in their order.
struct RecordOutcome {
  std::string date;  // as written, "2027-01-05"
  std::string text;
  friend bool operator==(const RecordOutcome&, const RecordOutcome&) = default;
};
std::vector<RecordOutcome> record_outcomes(const AafRecord& record);

// The comment of an outcome: "Outcome 2027-01-05: TEXT", the text on one line without blanks
// around it.
std::string outcome_comment(std::string_view date, std::string_view text);

}  // namespace zenqaro
