// The chart's replies given before the dialog runs (the command line's arguments, a batch row,
// a kept record): each field as the dialog would take it when typed, or nothing when it is to
// be asked. The same checks and the same stores serve the dialog and these replies, so that a
// chart cast from them is the chart the dialog casts from the same typed replies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "place/chart_place.h"

namespace zenqaro {

struct ChartReplies {
  std::optional<std::string> question;   // the PC's bytes, as typed
  std::optional<std::string> date;       // "02 SEP 1990", checked
  std::optional<std::string> time;       // "2.45" (H.MM, 1 to below 13), checked
  std::optional<char> meridiem;          // 'A' or 'P'
  std::optional<double> zone;            // hours behind Greenwich, -12 to 12
  std::optional<std::string> longitude;  // "74.00", "-14.40", checked in the typed form
  std::optional<std::string> latitude;   // "40.43", "-33.52", checked in the typed form
  std::optional<HouseSystem> house_system;
  // Where the chart was asked, when the replies come with a place's name (a kept record) but
  // not from a named place's zone (UTF-8).
  std::optional<std::string> place_name, place_country;
};

// The first field (in the dialog's order) that neither the replies nor the place give, by the
// name of its argument ("question", "date", "time", "zone", "lon", "lat", "houses"); nothing
// when the chart can be cast without a dialog.
std::optional<std::string_view> missing_reply(const ChartReplies& replies, const ChartPlace* place);

// Fills the chart's fields from complete replies (and the place's zone, longitude and latitude
// when one is named) with the dialog's own stores: the date, the local time and A.M. or P.M.,
// the zone with the Greenwich time, the longitude, the latitude and the house system. Returns
// false when the place's zone at that local time lies outside the field's range.
bool store_replies(ChartState& chart, const ChartReplies& replies, const ChartPlace* place);

// A reply's text as a preset shows it in place of a typed reply: a number's sign (a blank when
// positive) before its digits, as the console writes numbers.
std::string preset_text(const std::string& number_reply);

}  // namespace zenqaro
