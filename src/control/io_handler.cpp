#include "control/io_handler.h"

namespace zenqaro {

std::string_view io_error_message(int code) {
  switch (code) {
    case 14: return "** ERROR - Out of string space";
    case 24: return "** ERROR - Device timeout";
    case 25: return "** ERROR - Printer not turned on";
    case 27: return "** ERROR - Out of paper";
    case 52: return "** ERROR - Bad file name";
    case 53: return "** ERROR - File or path not found";
    case 55: return "** ERROR - File already open";
    case 57: return "** ERROR - Device I/O error";
    case 58: return "** ERROR - File already exists";
    case 61: return "** ERROR - Disk full";
    case 64: return "** ERROR - Invalid file name";
    case 68: return "** ERROR - Device unavailable";
    case 70: return "** ERROR - Disk is probably WRITE protected";
    case 71: return "** ERROR - Disk drive not ready";
    case 72: return "** ERROR - Disk media error";
    case 74: return "** ERROR - Rename across disk drives";
    case 75: return "** ERROR - Path or file access error";
    case 76: return "** ERROR - File or path not found";
    default: return {};
  }
}

void report_io_error(ChartState& chart, TextScreen& screen, int code) {
  screen.write_line();
  const std::string_view message = io_error_message(code);
  if (!message.empty()) screen.write_line(message);
  screen.write_line("Try again.");
  chart.io_error_flag = 1;
}

}  // namespace zenqaro
