/*
 * Reads argv into a CommandLine with CLI11. The options are first registered, each with a field or
 * a local to receive its value; then the arguments are parsed, and last the combinations that
 * contradict each other are refused. A parse error or a conflict is handed back as text in
 * refusal, which the caller must test before using the line.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace zenqaro {

namespace {

// A value that must not be empty ("--place=" names nothing).
void add_named(CLI::App& app, const std::string& name, std::optional<std::string>& into) {
  app.add_option_function<std::string>(name, [&into](const std::string& v) { into = v; })
      ->check([](const std::string& v) { return v.empty() ? std::string("an empty value") : std::string(); });
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  CommandLine& cl = parsed.line;
  CLI::App app("zenqaro", "zenqaro");
  app.set_help_flag();  // the program's own usage text answers --help
  app.allow_windows_style_options(false);
  app.add_flag("--help", cl.help);
  app.add_flag("--version", cl.version);

  ChartArguments& c = cl.chart;
  add_named(app, "--place", c.place);
  add_named(app, "--places", cl.places);
  // Registered without add_named's check, so an empty prefix is not refused here.
  app.add_option_function<std::string>("--place-names", [&cl](const std::string& v) { cl.place_names = v; });
  for (auto [name, field] : {std::pair{"--question", &c.question}, std::pair{"--date", &c.date},
                             std::pair{"--time", &c.time}, std::pair{"--zone", &c.zone},
                             std::pair{"--lon", &c.lon}, std::pair{"--lat", &c.lat},
                             std::pair{"--houses", &c.houses}}) {
    // The lambda runs during parse, after the loop has ended, so it captures this pointer by
    // value; the field it points to lives in parsed.
    std::optional<std::string>* into = field;
    // Values such as -14.40 and -1 begin with a minus and are values, not options.
    app.add_option_function<std::string>(name, [into](const std::string& v) { *into = v; })
        ->allow_extra_args(false);
  }
  app.add_flag("--now", c.now);
  add_named(app, "--report", cl.report);
  add_named(app, "--wheel", cl.wheel);
  add_named(app, "--json", cl.json);
  add_named(app, "--batch", cl.batch);
  add_named(app, "--page", cl.page);
  app.add_flag("--colour,--color", cl.colour);
  std::vector<std::string> words;
  CLI::Option* casebook = app.add_option("--casebook", words)->expected(0, -1)->allow_extra_args();
  add_named(app, "--open", cl.open);
  std::string options_file;
  CLI::Option* write_options = app.add_option("--write-options", options_file)->expected(0, 1);
  std::vector<std::string> outcome;
  CLI::Option* outcome_option = app.add_option("--outcome", outcome)->expected(2);

  std::vector<std::string> arguments;
  // CLI11 expects a vector of arguments in reverse order, so they are added from the last down to
  // argv[1]; the program name stays out.
  for (int i = argc - 1; i >= 1; --i) arguments.emplace_back(argv[i]);
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    parsed.refusal = e.what();
    return parsed;
  }
  // The count tells an option given without a value from one not given at all.
  if (casebook->count() > 0) cl.casebook = words;
  if (write_options->count() > 0) cl.write_options = options_file;
  if (outcome_option->count() > 0) cl.outcome = std::make_pair(outcome.at(0), outcome.at(1));
  // Only the first conflict found is reported: --open with --place and --zone gets the --place
  // message.
  if (c.place && (c.zone || c.lon || c.lat))
    parsed.refusal = "--place gives the zone, longitude and latitude; leave out --zone, --lon and --lat";
  else if (cl.open && (c.question || c.date || c.time || c.zone || c.lon || c.lat || c.place || c.now))
    parsed.refusal = "--open takes the chart from its record; only --houses may be given with it";
  else if (c.now && (c.date || c.time))
    parsed.refusal = "--now gives the date and time; leave out --date and --time";
  return parsed;
}

}  // namespace zenqaro
