// Casting without a dialog: with --report, --wheel or --json the chart of the command line's
// arguments (or, with --batch, of every row of a CSV file) is cast, written, and the program
// ends. No title, no menu, no terminal.
#pragma once

#include <iosfwd>

#include "app/command_line.h"
#include "entry/chart_replies.h"
#include "platform/machine/clock.h"
#include "platform/machine/settings.h"

namespace zenqaro {

// Exit statuses of a batch run.
inline constexpr int kBatchWritten = 0;
inline constexpr int kBatchNotWritten = 1;  // an output could not be written, or a row was refused
inline constexpr int kBatchRefused = 2;     // an argument refused or missing

// Runs the outputs of `line`; messages go to `err`, one line each, and standard input (a batch
// file of "-") is read from `in`.
// `opened`, when given, is the chart (a kept record's replies) in place of the chart's arguments.
// A batch file whose name ends in .aaf is read as AAF records, one chart a record.
int run_batch(const CommandLine& line, const PlatformSettings& settings, const Clock& clock,
              std::istream& in, std::ostream& err, const ChartReplies* opened = nullptr);

}  // namespace zenqaro
