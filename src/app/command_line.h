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
  bool help = false, version = false;

  bool batch_output() const { return report || wheel || json || batch; }
};

struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> refusal;  // why the arguments are refused (status 2)
};

// Reads the arguments; a refusal names what was not understood.
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace zenqaro
