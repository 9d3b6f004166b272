// The stand-in PC's devices: disk files, the printer LPT1 and the command interpreter. A failing operation throws IoError with the code of
// the program's message table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/output_channel.h"
#include "platform/machine/front_end.h"
#include "platform/machine/settings.h"

namespace zenqaro {

// Disk files.
// Creates (or empties) a file for output; a failure throws IoError with the code nearest to
// the system's reason (a missing folder 53 or 76, refused access 70, ...). Every write goes to
// the file at once, and a write that fails throws (a full disk is 61).
std::unique_ptr<ByteSink> create_file(const std::string& path);
// Creates a new file for output; an existing file of that name is refused (code 58) and left
// untouched.
std::unique_ptr<ByteSink> create_new_file(const std::string& path);
// Opens an existing file for output, emptied; a file that has gone is code 53.
std::unique_ptr<ByteSink> reopen_file(const std::string& path);
// Refuses a name that a rename could not take: an existing file of that name (code 58), a
// missing folder (53 or 76), a name too long (64). Only a forecast of rename_no_replace, which
// stays the guard against overwriting.
void check_name_is_free(const std::string& path);
// Renames a file; refuses atomically when the new name exists (code 58).
void rename_no_replace(const std::string& from, const std::string& to);
// Removes a file if it is there; nothing is reported.
void remove_file_quietly(const std::string& path);

// A text file opened for input, read as lines: CR LF, LF or a CR alone ends a line, and a last
// line without a line end counts. A DOS end-of-file mark (byte 26) ends the text.
class LineReader {
 public:
  explicit LineReader(const std::string& path);  // throws IoError 53 when it cannot be opened
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  bool at_end();
  std::string read_line();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The printer LPT1 as named by the settings; a target that cannot be opened or written is the
// device fault (code 25, "Printer not turned on"). A path is opened for appending (a FIFO
// without a reader counts as a printer that is off, not a wait); "|command" pipes the bytes to
// the command run by /bin/sh in a process group of its own, whose standard output is discarded
// and whose error output is kept for the user; a command that has gone away or ends with a
// failure status is the device fault too. While the command's pipe is open, Ctrl-C on the
// terminal raises SIGINT, so that it ends the program even while the program waits for the
// command; the command is left to finish on its own.
class PrinterSink : public ByteSink {
 public:
  // What the printer command wrote on its error output, once it has been closed (at most a few
  // thousand bytes); always empty for a file or a device.
  virtual std::string command_messages() const { return {}; }
};
std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings);

// Runs the user's command interpreter ($SHELL, else /bin/sh) interactively with the terminal
// handed over (FrontEnd::suspend, then resume), and waits until the user leaves it; CTRL-C
// belongs to the shell meanwhile. Returns false when it cannot be started. When standard input
// is not a terminal the shell reads nothing (and so returns at once), so that scripted answers
// stay with the program.
bool run_shell(FrontEnd& front_end);

}  // namespace zenqaro
