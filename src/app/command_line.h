// zenqaro's command line: the chart's arguments, the outputs that cast a chart without a dialog,
// the place look-ups, and --help and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/chart_arguments.h"

namespace zenqaro {

struct CommandLine {
  ChartArguments chart;
  std::optional<std::string> places;           // --places NAME: list, and end
  std::optional<std::string> place_names;      // --place-names PREFIX: names only, for completion
  // Outputs: with any of them the chart is cast, written, and the program ends.
  std::optional<std::string> report, wheel, json, batch;
  // --page FILE.svg|FILE.pdf (with --batch a folder of PDF pages), black on white unless
  // --colour (or ZENQARO_PAGE=colour) asks for the screen's colours.
  std::optional<std::string> page;
  bool colour = false;
  // The casebook: --casebook [WORDS] lists its records (those whose question or comments hold
  // every word), --open N|FILE.aaf[:N] casts a kept record again, --outcome N TEXT records what
  // happened.
  std::optional<std::vector<std::string>> casebook;
  std::optional<std::string> open;
  std::optional<std::pair<std::string, std::string>> outcome;
  // --write-options [FILE]: the commented default options file, written new, and the end.
  std::optional<std::string> write_options;
  bool help = false, version = false;

  bool batch_output() const { return report || wheel || json || batch || page; }
};

struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> refusal;  // why the arguments are refused (status 2)
};

// Reads the arguments; a refusal names what was not understood.
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace zenqaro
