// The chart's arguments of the command line (and the columns of a batch file): each value in
// the form the dialog takes, checked by the dialog's own checks, and turned into the replies
// that fill the chart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "entry/chart_replies.h"
#include "platform/machine/clock.h"

namespace zenqaro {

// The chart's fields as given, by the names of their arguments.
struct ChartArguments {
  std::optional<std::string> question, date, time, zone, lon, lat, houses, place;
  bool now = false;

  // Fields given here override those of `defaults` (a batch row over the command line's).
  ChartArguments over(const ChartArguments& defaults) const;
};

// Why a value was refused: "--date \"31 FEB 1990\": expected ..." (without the program's name).
struct ArgumentRefusal {
  std::string line;
};

// The argument names a batch file's header may use as its columns.
bool is_chart_column(std::string_view name);

// Sets the field of argument `name` ("date", "lon", ...) to `value`; false when no chart
// argument has that name.
bool set_chart_argument(ChartArguments& arguments, std::string_view name, std::string value);

// The replies of the given values, each through the dialog's check of its field; the first
// value refused ends the conversion. `chart` supplies the month lengths. `--time` takes the
// dialog's clock with A or P ("2.45P", "2:45 PM") or the 24-hour clock ("14:45"); a question
// is taken as UTF-8 and held in the PC's bytes, as the dialog takes a typed one.
// With --now the date and time are the clock's, and the zone (unless --zone or --place gives
// it) the system's local zone at that moment.
std::optional<ArgumentRefusal> chart_replies_of(const ChartArguments& arguments, const ChartState& chart,
                                                const Clock& clock, ChartReplies& replies);

// The system's local zone at a local date and time, in hours behind Greenwich (the local time
// zone's rules: TZ, else /etc/localtime).
double system_zone_at(const ClockDate& date, const TimeOfDay& time);

// The time of `--time` as the dialog's reply ("2.45") and its A or P; nothing when it is none of
// the forms above.
struct ClockReply {
  std::string time;
  char meridiem;
};
std::optional<ClockReply> clock_reply(std::string_view value);

}  // namespace zenqaro
