#include "app/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "app/casebook_arguments.h"
#include "app/chart_json.h"
#include "app/csv_rows.h"
#include "control/io_handler.h"
#include "control/options.h"
#include "entry/entry_checks.h"
#include "platform/devices/files.h"
#include "platform/devices/signal_rescue.h"
#include "platform/graphics/png_writer.h"
#include "platform/machine/errors.h"
#include "platform/machine/front_end.h"
#include "platform/machine/keyboard.h"
#include "program/output_routes.h"
#include "program/place_arguments.h"
#include "program/program.h"
#include "report/horary_report.h"
#include "wheel/chart_page.h"
#include "wheel/chartwheel.h"

namespace zenqaro {

namespace {

// The casting steps' keyboard when no one is at it: a wait for a key (the options file's
// message) is answered at once, with RETURN, and counted.
class AnsweringFrontEnd : public FrontEnd {
 public:
  int wait_byte(const TextScreen&) override {
    ++waits;
    return 13;
  }
  std::optional<int> poll_byte(const TextScreen&) override { return std::nullopt; }
  void show(const TextScreen&) override {}
  int waits = 0;
};

// A screen and keys for the steps that write to the console as they go (the report's notices,
// the options file's message); nobody sees them.
struct UnseenConsole {
  TextScreen screen;
  AnsweringFrontEnd front_end;
  Keyboard keys{screen, front_end};
};

bool to_standard_output(const std::optional<std::string>& target) { return target && *target == "-"; }

// The failure as the message table words it, without its "** ERROR - ".
std::string failure_text(const IoError& e) {
  std::string_view message = io_error_message(e.code());
  constexpr std::string_view kPrefix = "** ERROR - ";
  if (message.substr(0, kPrefix.size()) == kPrefix) message.remove_prefix(kPrefix.size());
  return message.empty() ? std::string(e.what()) : std::string(message);
}

// Every byte on standard output; false when it cannot take them (closed, a pipe gone, a full
// disk).
bool write_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool standard_output_open() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1; }

// A folder of a batch's files: made when it is not there; anything else that is not a folder
// is refused.
void prepare_folder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw IoError(error_code_from_errno(ENOTDIR), folder + " is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) throw IoError(error_code_from_errno(errno), "cannot write in " + folder);
    return;
  }
  if (::mkdir(folder.c_str(), 0777) != 0) throw IoError(error_code_from_errno(errno), "cannot make " + folder);
}

std::string numbered(const std::string& folder, int row, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d%s", row, extension);
  return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
}

// The chart of a set of arguments, cast as the dialog and the chart steps cast it.
class Caster {
 public:
  Caster(const PlatformSettings& settings, const Clock& clock, std::ostream& err)
      : settings_(settings), clock_(clock), err_(err) {
    reset(base_);
  }

  struct Outcome {
    int status = kBatchWritten;  // else the run's status for this chart
    std::string message;         // why it was not cast: lines without the program's name
    std::string place_name;
  };

  Outcome cast(const ChartArguments& arguments, ChartState& chart) {
    Outcome outcome;
    ChartReplies replies;
    if (const auto refusal = chart_replies_of(arguments, base_, clock_, replies))
      return {kBatchRefused, refusal->line, {}};
    const ChartPlace* place = nullptr;
    if (arguments.place) {
      const PlaceStart& found = place_named(*arguments.place, outcome.message);
      if (!found.place) return {found.exit_status.value_or(kBatchRefused), outcome.message, {}};
      place = &*found.place;
      outcome.place_name = found.place->place.name;
    }
    if (const auto missing = missing_reply(replies, place))
      return {kBatchRefused,
              "--" + std::string(*missing) + " is missing: a chart cast without the dialog needs "
              "every field (--question, --date, --time, --zone, --lon, --lat, --houses; "
              "--place for the zone, --lon and --lat)", {}};
    if (!cast_replies(replies, place, chart))
      return {kBatchRefused, "the zone of " + outcome.place_name + " at that local time lies "
              "outside -12 to 12 hours: give --zone, --lon and --lat", {}};
    return outcome;
  }

  // The chart of complete replies (a kept record's); false when a place's zone is out of range.
  bool cast_replies(const ChartReplies& replies, const ChartPlace* place, ChartState& chart) {
    load_options_once();
    chart = base_;
    if (!store_replies(chart, replies, place)) return false;
    cast_entered_chart(chart);
    return true;
  }

 private:
  // The place of a name, looked up once a run.
  const PlaceStart& place_named(const std::string& name, std::string& message) {
    auto at = places_.find(name);
    if (at == places_.end()) {
      std::ostringstream said;
      at = places_.emplace(name, std::make_pair(choose_place(name, said), said.str())).first;
    }
    message = at->second.second;
    constexpr std::string_view kName = "zenqaro: ";
    if (message.substr(0, kName.size()) == kName) message.erase(0, kName.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return at->second.first;
  }

  // The options file, read once a run, when the first chart is cast; its message, if any, once.
  void load_options_once() {
    if (options_loaded_) return;
    options_loaded_ = true;
    UnseenConsole console;
    load_options(base_, console.screen, console.keys);
    if (console.front_end.waits > 0)
      err_ << "zenqaro: OPTIONS.FIL could not be read as it stands; the default values of the "
              "options are used where it fails\n";
    base_.adapter_mode = probe_graphics_adapter(settings_);
  }

  const PlatformSettings& settings_;
  const Clock& clock_;
  std::ostream& err_;
  bool options_loaded_ = false;
  ChartState base_;
  std::map<std::string, std::pair<PlaceStart, std::string>> places_;
};

// What one chart gives for the outputs asked for.
struct ChartOutputs {
  std::string report, json, png;
};

// The chart page of the chart, as --page asks for it: a new file, never over an existing one.
void write_page(const CommandLine& line, const PlatformSettings& settings, const ChartState& chart,
                const std::string& path) {
  PageStyle style;
  style.colour = line.colour || settings.page_colour;
  style.place_name = chart.place_name;
  write_chart_page(chart, path, style);
}

ChartOutputs outputs_of(const CommandLine& line, const ChartState& chart, const std::string& report_name) {
  ChartOutputs o;
  UnseenConsole console;
  StrengthTally tally;
  if (line.report) {
    DiskReport written = disk_report(chart, report_name, console.screen, console.keys);
    o.report = std::move(written.bytes);
    tally = written.tally;
  } else if (line.json) {
    // The scores are those of the report: the report is written, unseen, for its tally.
    ByteChannel out(std::make_unique<DiscardingSink>(), ReportRoute::disk(report_name).line_width());
    Report report(chart, out, console.screen, console.keys, ReportRoute::disk(report_name));
    score_horary_report(report);
    tally = report.tally;
  }
  if (line.json) o.json = chart_json(chart, tally) + "\n";
  if (line.wheel) {
    GraphicsScreen g(graphics_mode_of(wheel_screen_for(chart.adapter_mode)));
    WheelState wheel;
    // The wheel's question holds 12 characters; a longer one is cut there, as nobody is asked.
    wheel.question = chart.question_text.substr(0, 12);
    wheel.question_settled = true;
    draw_chartwheel(chart, g, wheel, console.keys);
    const std::vector<uint8_t> png = encode_screen_png(g);
    o.png.assign(png.begin(), png.end());
  }
  return o;
}

// Where a stream of JSON Lines goes: standard output as each line comes, or a new file that
// takes its name only when the batch is done.
class JsonLines {
 public:
  explicit JsonLines(const std::string& target) : target_(target) {
    if (target == "-") return;
    check_name_is_free(target);
    part_ = target + ".part";
    sink_ = create_new_file(part_);
    remove_file_on_signal(part_);
  }
  ~JsonLines() {
    if (!part_.empty()) {
      sink_.reset();
      remove_file_quietly(part_);
      forget_file_to_remove();
    }
  }
  JsonLines(const JsonLines&) = delete;
  JsonLines& operator=(const JsonLines&) = delete;

  void write(const std::string& line) {
    if (part_.empty()) {
      if (!write_standard_output(line)) throw IoError(ErrorCode::kDeviceIoError, "standard output cannot be written");
    } else {
      sink_->write(line);
    }
  }
  void finish() {
    if (part_.empty()) return;
    sink_->close();
    sink_.reset();
    rename_no_replace(part_, target_);
    forget_file_to_remove();
    part_.clear();
  }

 private:
  std::string target_, part_;
  std::unique_ptr<ByteSink> sink_;
};

// One chart of the command line: cast, written, and the status.
int single_chart(const CommandLine& line, const PlatformSettings& settings, Caster& caster,
                 const ChartReplies* opened, std::ostream& err) {
  ChartState chart;
  Caster::Outcome cast;
  if (opened == nullptr) cast = caster.cast(line.chart, chart);
  else if (!caster.cast_replies(*opened, nullptr, chart)) cast = {kBatchRefused, "the record cannot be cast", {}};
  if (cast.status != kBatchWritten) {
    err << "zenqaro: " << cast.message << "\n";
    return cast.status;
  }
  if (line.wheel && chart.adapter_mode == AdapterMode::kNone) {
    err << "zenqaro: --wheel: this display has no graphics screen (ZENQARO_ADAPTER=none)\n";
    return kBatchNotWritten;
  }
  const std::string report_name = line.report && *line.report != "-" ? *line.report : "REPORT.TXT";
  const ChartOutputs o = outputs_of(line, chart, report_name);
  int status = kBatchWritten;
  const auto deliver = [&](const char* option, const std::optional<std::string>& target, const std::string& bytes) {
    if (!target) return;
    if (*target == "-") {
      if (!write_standard_output(bytes)) {
        err << "zenqaro: " << option << " -: standard output cannot be written\n";
        status = kBatchNotWritten;
      }
      return;
    }
    try {
      write_new_file(*target, bytes);
    } catch (const IoError& e) {
      err << "zenqaro: " << option << " " << *target << ": " << failure_text(e) << "\n";
      status = kBatchNotWritten;
    }
  };
  deliver("--report", line.report, o.report);
  deliver("--json", line.json, o.json);
  deliver("--wheel", line.wheel, o.png);
  if (line.page) {
    try {
      write_page(line, settings, chart, *line.page);
    } catch (const IoError& e) {
      err << "zenqaro: --page " << *line.page << ": " << failure_text(e) << "\n";
      status = kBatchNotWritten;
    }
  }
  return status;
}

// The batch file's text: a file, or standard input for "-".
std::optional<std::string> batch_text(const std::string& source, std::istream& in, std::ostream& err) {
  if (source == "-") return std::string(std::istreambuf_iterator<char>(in), {});
  std::FILE* f = std::fopen(source.c_str(), "rb");
  if (f == nullptr) {
    err << "zenqaro: --batch " << source << ": " << failure_text(IoError(error_code_from_errno(errno), source)) << "\n";
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

int batch_of_rows(const CommandLine& line, const PlatformSettings& settings, Caster& caster, std::istream& in,
                  std::ostream& err) {
  const std::optional<std::string> text = batch_text(*line.batch, in, err);
  if (!text) return kBatchNotWritten;
  // An AAF file: one chart a record, its house system its own, else --houses'.
  const bool records = names_aaf_file(*line.batch);
  std::vector<RecordReplies> kept;
  std::vector<CsvRow> rows;
  if (records) {
    std::optional<HouseSystem> houses;
    if (line.chart.houses) houses = check_house_system(*line.chart.houses);
    kept = replies_of_aaf_text(*text, houses);
    rows.resize(kept.size() + 1);  // the records stand where a CSV file's rows would
  } else {
    rows = csv_rows(*text);
    if (rows.empty()) {
      err << "zenqaro: --batch " << *line.batch << ": no header line naming the columns\n";
      return kBatchRefused;
    }
  }
  const std::vector<std::string> columns = records ? std::vector<std::string>{} : rows.front().fields;
  for (const std::string& column : columns) {
    if (!is_chart_column(column)) {
      err << "zenqaro: --batch " << *line.batch << ": the column \"" << column << "\" is none of "
          << "question, date, time, zone, lon, lat, houses, place\n";
      return kBatchRefused;
    }
  }
  const char* row_word = records ? "record" : "row";
  std::unique_ptr<JsonLines> json;
  try {
    for (const std::optional<std::string>* folder : {&line.report, &line.wheel, &line.page})
      if (*folder && **folder != "-") prepare_folder(**folder);
    if (line.json) json = std::make_unique<JsonLines>(*line.json);
  } catch (const IoError& e) {
    const char* option = json || !line.json ? (line.report ? "--report" : line.wheel ? "--wheel" : "--page") : "--json";
    err << "zenqaro: " << option << ": " << failure_text(e) << "\n";
    return kBatchNotWritten;
  }

  int status = kBatchWritten;
  for (size_t r = 1; r < rows.size(); ++r) {
    const int number = static_cast<int>(r);
    ChartState chart;
    Caster::Outcome cast;
    if (records) {
      const RecordReplies& record = kept[r - 1];
      if (!record.replies) cast = {kBatchRefused, "refused: " + record.refusal, {}};
      else if (!caster.cast_replies(*record.replies, nullptr, chart)) cast = {kBatchRefused, "refused", {}};
    } else {
      ChartArguments arguments;
      for (size_t c = 0; c < columns.size() && c < rows[r].fields.size(); ++c)
        if (!rows[r].fields[c].empty()) set_chart_argument(arguments, columns[c], rows[r].fields[c]);
      cast = caster.cast(arguments.over(line.chart), chart);
    }
    if (cast.status != kBatchWritten) {
      err << "zenqaro: " << row_word << " " << number << ": " << cast.message << "\n";
      status = kBatchNotWritten;
      continue;
    }
    const std::string report_name = line.report && *line.report != "-" ? numbered(*line.report, number, ".txt")
                                                                        : "REPORT.TXT";
    const ChartOutputs o = outputs_of(line, chart, report_name);
    try {
      if (json) json->write(o.json);
      if (to_standard_output(line.report)) {
        if (!write_standard_output(o.report)) throw IoError(ErrorCode::kDeviceIoError, "standard output");
      } else if (line.report) {
        write_new_file(report_name, o.report);
      }
      if (line.wheel) write_new_file(numbered(*line.wheel, number, ".png"), o.png);
      if (line.page) write_page(line, settings, chart, numbered(*line.page, number, ".pdf"));
    } catch (const IoError& e) {
      err << "zenqaro: " << row_word << " " << number << ": " << failure_text(e) << "\n";
      // Standard output gone, or the JSON file failing, ends the batch: nothing after can be written.
      if (to_standard_output(line.report) || json) {
        return kBatchNotWritten;
      }
      status = kBatchNotWritten;
    }
  }
  try {
    if (json) json->finish();
  } catch (const IoError& e) {
    err << "zenqaro: --json " << *line.json << ": " << failure_text(e) << "\n";
    return kBatchNotWritten;
  }
  return status;
}

}  // namespace

int run_batch(const CommandLine& line, const PlatformSettings& settings, const Clock& clock,
              std::istream& in, std::ostream& err, const ChartReplies* opened) {
  if ((to_standard_output(line.report) || to_standard_output(line.json) || to_standard_output(line.wheel)) &&
      !standard_output_open()) {
    err << "zenqaro: standard output is closed; nothing is written\n";
    return kBatchNotWritten;
  }
  if (line.page && *line.page == "-") {
    err << "zenqaro: --page takes a file (FILE.svg or FILE.pdf), or a folder with --batch, not -\n";
    return kBatchRefused;
  }
  if (line.wheel && *line.wheel == "-" && line.batch) {
    err << "zenqaro: --wheel takes a folder with --batch, not -\n";
    return kBatchRefused;
  }
  Caster caster(settings, clock, err);
  return line.batch ? batch_of_rows(line, settings, caster, in, err) : single_chart(line, settings, caster, opened, err);
}

}  // namespace zenqaro
