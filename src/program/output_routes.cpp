// The menu's three output routes: the report on the screen, the printer or a disk file.
#include <cctype>
#include <memory>

#include "control/io_handler.h"
#include "program/program.h"
#include "platform/errors.h"
#include "report/sections.h"

namespace zenqaro {

namespace {

// The printer's set-up line: option 18, ESC, option 20, CR LF (18 27 77 13 10 by default).
void write_setup_bytes(const ChartState& chart, OutputChannel& out) {
  std::string bytes;
  bytes += chart.option_byte(18);
  bytes += static_cast<char>(27);
  bytes += chart.option_byte(20);
  out.write(bytes);
  out.end_line();
}

// Runs one trapped step: a failure writes its message and sets io_error_flag.
template <typename Step>
void trapped(ChartState& chart, TextScreen& screen, Step step) {
  try {
    step();
  } catch (const IoError& e) {
    report_io_error(chart, screen, e.code());
  }
}

void failure_path(ChartState& chart, Machine& machine) {
  chart.io_error_flag = 0;
  machine.screen.write_line();
  machine.screen.write_line("Hit any key when ready to continue.");
  machine.keys.read_key();
}

// The report proper. A printer or disk failure in its middle ends the route as a failed
// set-up does; what was written so far stays.
void write_report(ChartState& chart, Machine& machine, OutputChannel& out, bool after_report) {
  Report report{chart, out, machine.screen, machine.keys};
  try {
    write_report_section_1(report);
    if (after_report) {
      // The console pauses between section 2 and the parts that follow the report.
      if (out.is_console()) machine.keys.wait_for_key();
      write_critical_degrees(report);
      write_antiscia(report);
      write_midpoints(report);
    }
    out.close();
  } catch (const IoError& e) {
    report_io_error(chart, machine.screen, e.code());
    try {
      out.close();
    } catch (const IoError&) {
      // Closing a failed device adds nothing to the message already shown.
    }
    failure_path(chart, machine);
  }
}

}  // namespace

std::string path_prefix(const std::string& name) {
  const size_t last = name.find_last_of("/\\:");
  return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void run_screen_route(ChartState& chart, Machine& machine) {
  chart.output_device = 0;
  chart.output_route = "S";
  chart.column_step = 26;
  ConsoleChannel out(machine.screen);
  write_report(chart, machine, out, true);
}

void run_printer_route(ChartState& chart, Machine& machine) {
  chart.output_device = 1;
  chart.output_route = "P";
  chart.io_error_flag = 0;
  std::unique_ptr<ByteChannel> out;
  trapped(chart, machine.screen, [&] {
    out = std::make_unique<ByteChannel>(open_printer(machine.settings), 132);
  });
  if (chart.io_error_flag == 0) trapped(chart, machine.screen, [&] { write_setup_bytes(chart, *out); });
  if (chart.io_error_flag != 0) {
    out.reset();
    failure_path(chart, machine);
    return;
  }
  write_report(chart, machine, *out, chart.option(3) == 1);
}

void run_disk_route(ChartState& chart, Machine& machine) {
  TextScreen& screen = machine.screen;
  chart.output_device = 1;
  chart.output_route = "D";
  chart.io_error_flag = 0;
  screen.set_colour(10);
  screen.write_line();
  screen.write("Input the name of your file: ");
  chart.report_file_name = machine.keys.read_field();
  const std::string name = chart.report_file_name;
  const std::string test_name = path_prefix(name) + "AGE00000.000";

  // The space test: 13 lines of 1000 "@" in the report file's directory. Each failing write
  // reports on its own (a file that could not be created is a bad file channel).
  std::unique_ptr<ByteSink> test_file;
  trapped(chart, screen, [&] { test_file = create_file(test_name); });
  const std::string line = std::string(1000, '@') + "\r\n";
  for (int i = 0; i < 13; ++i) {
    trapped(chart, screen, [&] {
      if (!test_file) throw IoError(52);
      test_file->write(line);
    });
  }
  if (test_file) trapped(chart, screen, [&] { test_file->close(); });
  test_file.reset();

  // The rename refuses an existing file of the typed name, which is never overwritten.
  if (chart.io_error_flag == 0) trapped(chart, screen, [&] { rename_no_replace(test_name, name); });
  std::unique_ptr<ByteChannel> out;
  if (chart.io_error_flag == 0) {
    trapped(chart, screen, [&] {
      out = std::make_unique<ByteChannel>(create_file(name), 132);
      write_setup_bytes(chart, *out);
    });
  }
  if (chart.io_error_flag != 0) {
    out.reset();
    failure_path(chart, machine);
    return;
  }
  write_report(chart, machine, *out, true);
}

}  // namespace zenqaro
