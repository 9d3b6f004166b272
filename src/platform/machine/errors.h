// The failures of the stand-in PC: device and file errors carry a condition code, numbered as
// the I/O handler's message table numbers them; CTRL-BREAK ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace zenqaro {

// The conditions a device, a file or a drawing operation can fail with, numbered as the
// I/O handler's message table numbers them. Only the message table turns a code into its number.
enum class ErrorCode : int {
  // A graphics mode the display lacks, or a drawing operation given what it cannot do. It has
  // no line of its own in the message table.
  kIllegalFunctionCall = 5,
  kOutOfStringSpace = 14,  // out of memory
  kDeviceTimeout = 24,
  kPrinterNotTurnedOn = 25,
  kOutOfPaper = 27,
  kBadFileName = 52,  // a file channel that is not open
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInvalidFileName = 64,
  kTooManyFiles = 67,  // no line of its own in the message table
  kDeviceUnavailable = 68,
  kWriteProtected = 70,
  kDriveNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDrives = 74,
  kPathAccessError = 75,
  kPathNotFound = 76,
};

class IoError : public std::runtime_error {
 public:
  explicit IoError(ErrorCode code, const std::string& what = "I/O error")
      : std::runtime_error(what), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

// CTRL-BREAK (Ctrl-C, or the end of scripted input): the program ends at once.
struct ProgramBreak {};

// The code of the message table nearest to an errno value.
ErrorCode error_code_from_errno(int err);

}  // namespace zenqaro
