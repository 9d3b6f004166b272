#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "control/io_handler.h"
#include "platform/devices/files.h"
#include "platform/devices/printer.h"
#include "platform/devices/printing_notice.h"
#include "platform/devices/signal_rescue.h"
#include "platform/machine/colours.h"
#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"
#include "program/ephemeris_future.h"
#include "program/output_routes.h"
#include "report/perfection.h"
#include "report/antiscia.h"
#include "report/critical_degrees.h"
#include "report/midpoints.h"
#include "report/horary_report.h"

namespace zenqaro {

namespace {

// Runs one trapped step: a failure writes its message. Returns true when the step failed.
template <typename Step>
bool failed(TextScreen& screen, Step step) {
  try {
    step();
    return false;
  } catch (const IoError& e) {
    report_io_error(screen, e.code());
    return true;
  }
}

void failure_path(Machine& machine) {
  machine.screen.write_line();
  machine.screen.write_line("Hit any key when ready to continue.");
  machine.keys.read_key();
}

// The report proper. A printer or disk failure in its middle shows its message and returns
// false; the caller ends the route as a failed set-up does.
bool write_report(const ChartState& chart, const ReportRoute& route, Machine& machine,
                  OutputChannel& out, bool after_report) {
  Report report(chart, out, machine.screen, machine.keys, route);
  try {
    write_whole_report(report, after_report);
    return true;
  } catch (const IoError& e) {
    report_io_error(machine.screen, e.code());
    try {
      out.close();
    } catch (const IoError&) {
      // Closing a failed device adds nothing to the message already shown.
    }
    return false;
  }
}

// A device lent to a channel: the channel writes and closes it, the route keeps it.
class LentSink : public ByteSink {
 public:
  explicit LentSink(ByteSink& device) : device_(device) {}
  void write(std::string_view bytes) override { device_.write(bytes); }
  void close() override { device_.close(); }

 private:
  ByteSink& device_;
};

// What a printer command wrote on its error output, on the screen before the menu clears it:
// one screen line for each of its lines, the last ten at most.
bool show_printer_messages(TextScreen& screen, const std::string& messages) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    std::string line = messages.substr(start, end - start);
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    if (line.find_first_not_of(' ') != std::string::npos)
      lines.push_back(line.substr(0, TextScreen::kColumns - 1));
    start = end + 1;
  }
  if (lines.empty()) return false;
  constexpr size_t kMostLines = 10;
  if (lines.size() > kMostLines) lines.erase(lines.begin(), lines.end() - kMostLines);
  screen.write_line();
  screen.write_line("The printer command wrote:");
  for (const std::string& line : lines) screen.write_line(line);
  return true;
}

// While a printer command takes the report, the printing notice stands on row 20 under the
// menu's notes, which nothing else of the menu or the route uses. It goes when the route is done
// with the command (it has taken the report and ended), before the command's messages and the
// route's last lines are written.
constexpr int kPrintingNoticeRow = 20;

// The space-test file: created under the first name of AGE00000.000, AGE00001.000, ... that
// is free in the folder (and is not the typed name), so that no file already there is touched.
// It holds the report until the report is complete, and it goes from the disk on every way out
// but the final rename: a failure, CTRL-BREAK, or a signal that ends the program.
class SpaceTestFile {
 public:
  SpaceTestFile(const std::string& prefix, const std::string& typed_name) {
    constexpr int kNames = 100000;
    for (int n = 0; n < kNames; ++n) {
      char base[16];
      std::snprintf(base, sizeof base, "AGE%05d.000", n);
      const std::string candidate = prefix + base;
      if (candidate == typed_name) continue;
      path_ = candidate;  // the name any failure reports on
      try {
        sink_ = create_new_file(candidate);
      } catch (const IoError& e) {
        if (e.code() == ErrorCode::kFileAlreadyExists) continue;
        throw;
      }
      remove_file_on_signal(path_);
      return;
    }
    throw IoError(ErrorCode::kFileAlreadyExists, "no free name for the space-test file");
  }
  ~SpaceTestFile() { remove(); }
  SpaceTestFile(const SpaceTestFile&) = delete;
  SpaceTestFile& operator=(const SpaceTestFile&) = delete;

  const std::string& path() const { return path_; }
  // The file as created, for the space test (empty once closed).
  std::unique_ptr<ByteSink>& sink() { return sink_; }
  // The complete report takes the typed name; from then on the file is the user's.
  void rename_to(const std::string& name) {
    rename_no_replace(path_, name);
    forget_file_to_remove();
    path_.clear();
  }
  void remove() {
    if (path_.empty()) return;
    sink_.reset();
    remove_file_quietly(path_);
    forget_file_to_remove();
    path_.clear();
  }

 private:
  std::string path_;
  std::unique_ptr<ByteSink> sink_;
};

}  // namespace

void write_whole_report(Report& report, bool after_report) {
  write_horary_report(report);
  if (after_report) {
    // The console pauses between the strengths and the parts that follow the report.
    if (report.route.to_screen()) report.keys.wait_for_key();
    write_critical_degrees(report);
    write_antiscia(report);
    write_midpoints_open(report);
  }
  if (perfection_wanted(report.chart)) {
    EphemerisFuture future(report.chart);
    write_perfection(report, future);
  }
  report.out.close();
}

DiskReport disk_report(const ChartState& chart, const std::string& file_name, TextScreen& screen,
                       Keyboard& keys) {
  DiskReport written;
  ByteChannel out(std::make_unique<MemorySink>(written.bytes), ReportRoute::disk(file_name).line_width());
  out.write_line(printer_setup_bytes(chart));
  Report report(chart, out, screen, keys, ReportRoute::disk(file_name));
  write_whole_report(report, true);
  written.tally = report.tally;
  return written;
}

std::string path_prefix(const std::string& name) {
  const size_t last = name.find_last_of("/\\:");
  return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void run_screen_route(const ChartState& chart, Machine& machine) {
  ConsoleChannel out(machine.screen);
  if (!write_report(chart, ReportRoute::screen(), machine, out, true)) failure_path(machine);
}

void run_printer_route(const ChartState& chart, Machine& machine) {
  const ReportRoute route = ReportRoute::printer();
  TextScreen& screen = machine.screen;
  std::unique_ptr<PrinterSink> printer;  // outlives the channel, for its command's messages
  std::unique_ptr<ByteChannel> out;
  bool failure = failed(screen, [&] {
    printer = open_printer(machine.settings);
    out = std::make_unique<ByteChannel>(std::make_unique<LentSink>(*printer), route.line_width());
  });
  std::optional<PrintingNotice> printing;
  if (!failure && printer->runs_a_command()) printing.emplace(machine, "the horary data", kPrintingNoticeRow);
  if (!failure) failure = failed(screen, [&] { out->write_line(printer_setup_bytes(chart)); });
  bool ok = !failure;
  if (ok) {
    ok = write_report(chart, route, machine, *out, chart.option(3) == 1);
  } else if (out) {
    try {
      out->close();
    } catch (const IoError&) {
      // The set-up's failure has been reported already.
    }
  }
  if (printing) printing->take_away();
  const bool told = printer && show_printer_messages(screen, printer->command_messages());
  out.reset();
  if (!ok || told) failure_path(machine);
}

void run_disk_route(const ChartState& chart, Machine& machine) {
  TextScreen& screen = machine.screen;
  screen.set_colour(LIGHT_GREEN);
  screen.write_line();
  screen.write("Input the name of your file: ");
  const ReportRoute route = ReportRoute::disk(machine.keys.read_field());
  // The name is typed in the PC's code page (and shown so); the system takes names in UTF-8.
  const std::string name = utf8_of_cp437(route.file_name());
  bool failure = false;  // a trapped step has failed
  const auto trap = [&](auto step) {
    if (failed(screen, step)) failure = true;
  };

  // The space test: 13 lines of 1000 "@" in the report file's folder. Each failing write
  // reports on its own (a file that could not be created is a bad file channel).
  std::unique_ptr<SpaceTestFile> test_file;
  trap([&] { test_file = std::make_unique<SpaceTestFile>(path_prefix(name), name); });
  const std::string line = std::string(1000, '@') + "\r\n";
  for (int i = 0; i < 13; ++i) {
    trap([&] {
      if (!test_file || !test_file->sink()) throw IoError(ErrorCode::kBadFileName);
      test_file->sink()->write(line);
    });
  }
  if (test_file && test_file->sink()) trap([&] {
    test_file->sink()->close();
    test_file->sink().reset();
  });

  // An existing file of the typed name is refused before the report is written, and never
  // overwritten: the final rename refuses it atomically as well.
  if (!failure) trap([&] { check_name_is_free(name); });
  // The report goes into the space-test file and takes the typed name only when it is
  // complete, so that the typed name never holds a cut report.
  std::unique_ptr<ByteChannel> out;
  if (!failure) {
    trap([&] {
      out = std::make_unique<ByteChannel>(reopen_file(test_file->path()), route.line_width());
      out->write_line(printer_setup_bytes(chart));
    });
  }
  if (!failure && write_report(chart, route, machine, *out, true))
    trap([&] { test_file->rename_to(name); });
  else
    failure = true;
  out.reset();
  if (failure) {
    if (test_file) test_file->remove();
    failure_path(machine);
  }
}

}  // namespace zenqaro
