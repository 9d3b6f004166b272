// The failures of the stand-in PC: device and file errors carry the code of the program's
// message table; CTRL-BREAK ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace zenqaro {

// The program's "Illegal function call": a graphics mode the display lacks, or a drawing
// operation given what it cannot do. It has no line of its own in the message table.
constexpr int kIllegalFunctionCall = 5;

class IoError : public std::runtime_error {
 public:
  explicit IoError(int code, const std::string& what = "I/O error")
      : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// CTRL-BREAK (Ctrl-C, or the end of scripted input): the program ends at once.
struct ProgramBreak {};

// The code of the message table nearest to an errno value.
int error_code_from_errno(int err);

}  // namespace zenqaro
