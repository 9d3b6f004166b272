/*
 * Turns an I/O condition code into its message line and shows it on the screen, between an empty
 * line and the request to try again.
 */
#include "control/io_handler.h"

namespace zenqaro {

// The views returned point at string literals, so a caller may keep them without a copy.
std::string_view io_error_message(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOutOfStringSpace: return "** ERROR - Out of string space";
    case ErrorCode::kDeviceTimeout: return "** ERROR - Device timeout";
    case ErrorCode::kPrinterNotTurnedOn: return "** ERROR - Printer not turned on";
    case ErrorCode::kOutOfPaper: return "** ERROR - Out of paper";
    case ErrorCode::kBadFileName: return "** ERROR - Bad file name";
    case ErrorCode::kFileNotFound: return "** ERROR - File or path not found";
    case ErrorCode::kFileAlreadyOpen: return "** ERROR - File already open";
    case ErrorCode::kDeviceIoError: return "** ERROR - Device I/O error";
    case ErrorCode::kFileAlreadyExists: return "** ERROR - File already exists";
    case ErrorCode::kDiskFull: return "** ERROR - Disk full";
    case ErrorCode::kInvalidFileName: return "** ERROR - Invalid file name";
    case ErrorCode::kDeviceUnavailable: return "** ERROR - Device unavailable";
    case ErrorCode::kWriteProtected: return "** ERROR - Disk is probably WRITE protected";
    case ErrorCode::kDriveNotReady: return "** ERROR - Disk drive not ready";
    case ErrorCode::kDiskMediaError: return "** ERROR - Disk media error";
    case ErrorCode::kRenameAcrossDrives: return "** ERROR - Rename across disk drives";
    case ErrorCode::kPathAccessError: return "** ERROR - Path or file access error";
    case ErrorCode::kPathNotFound: return "** ERROR - File or path not found";
    // These two codes leave the switch and get the empty view below, as does a value that matches
    // no case. With no default label, a compiler that checks enum switches can warn of a new code
    // left out.
    case ErrorCode::kIllegalFunctionCall:
    case ErrorCode::kTooManyFiles: break;
  }
  return {};
}

void report_io_error(TextScreen& screen, ErrorCode code) {
  screen.write_line();
  const std::string_view message = io_error_message(code);
  // An empty message is skipped, since writing it would add a second blank line: kTooManyFiles
  // shows the blank line and then "Try again." at once.
  if (!message.empty()) screen.write_line(message);
  screen.write_line("Try again.");
}

}  // namespace zenqaro
