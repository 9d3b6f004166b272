// The stand-in PC's printer LPT1: the target the settings name (a file, a device or a spooler
// command), opened and written as one for every caller, the report's printer route and the
// print-screen service's printer port alike.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/devices/output_channel.h"
#include "platform/machine/settings.h"

namespace zenqaro {

// The printer LPT1 as named by the settings; a target that cannot be opened or written is the
// device fault (code 25, "Printer not turned on"). A path is opened for appending (a FIFO
// without a reader counts as a printer that is off, not a wait); "|command" pipes the bytes to
// the command run by /bin/sh in a process group of its own, whose standard output is discarded
// and whose error output is kept for the user; a command that has gone away or ends with a
// failure status is the device fault too. "cups" and "cups:QUEUE" are the pipe through prnview to
// CUPS's lp (cups_printer.h). While the command's pipe is open, Ctrl-C on the terminal raises
// SIGINT, so that it ends the program (exit status 130, as Ctrl-C does anywhere) even while the
// program waits for the command; the command's process group ends with the program, on that
// and on every other way out (signal_rescue.h).
class PrinterSink : public ByteSink {
 public:
  // What the printer command wrote on its error output, once it has been closed (at most a few
  // thousand bytes); always empty for a file or a device.
  virtual std::string command_messages() const { return {}; }
  // Whether the bytes go to a printer command, which takes them at its own pace and may keep
  // the program waiting until it ends.
  virtual bool runs_a_command() const { return false; }
  // True once a write has failed because the target's disk is full or its file may grow no
  // further. The write is the device fault all the same; the printer port of the print-screen
  // service reports this one as paper out.
  virtual bool ran_out_of_room() const = 0;
  // True once a write or the close has failed because the printer kept the caller waiting
  // past the time-out of its wait limit, or the wait was broken off.
  virtual bool timed_out() const = 0;
};

// How long a printer may keep the caller waiting: a printer that takes no byte for time_out,
// or a command that has not ended time_out after its input was closed, has timed out: the
// write or the close fails with the device time-out (code 24, "Device timeout"), every later
// write fails at once, and a command that is given up on is ended (SIGTERM to its process
// group, SIGKILL half a second later). break_fd, when not -1, breaks off every wait at once,
// as a time-out, once it becomes readable.
struct PrinterWaitLimit {
  std::chrono::milliseconds time_out;
  int break_fd = -1;
};
std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings,
                                          const PrinterWaitLimit& limit);
// The printer within the settings' printer time-out (ZENQARO_PRINTER_TIMEOUT), as the report's
// route and the printed chartwheel open it.
std::unique_ptr<PrinterSink> open_printer(const PlatformSettings& settings);

}  // namespace zenqaro
