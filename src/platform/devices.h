// The stand-in PC's devices: disk files, the printer LPT1, the command interpreter, the clock,
// and the settings that configure them. A failing operation throws IoError with the code of
// the program's message table.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/front_end.h"
#include "platform/output_channel.h"

namespace zenqaro {

// How the stand-in PC is configured, like an emulator: from the environment.
struct PlatformSettings {
  std::string adapter = "ega";        // ZENQARO_ADAPTER: ega, hercules, cga, none
  std::string printer = "LPT1.PRN";   // ZENQARO_PRINTER: a path, a device, or "|command"
  std::string screens = ".";          // ZENQARO_SCREENS: where graphics screens are saved
  std::optional<std::string> clock;   // ZENQARO_CLOCK: HH:MM:SS, a fixed time of day
  static PlatformSettings from_environment();
};

// Disk files.
// Creates (or empties) a file for output.
std::unique_ptr<ByteSink> create_file(const std::string& path);
// Renames a file; refuses atomically when the new name exists (code 58).
void rename_no_replace(const std::string& from, const std::string& to);

// A text file opened for input, read as lines (CR LF or LF ends a line; CR is dropped).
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
// device fault (code 25, "Printer not turned on").
std::unique_ptr<ByteSink> open_printer(const PlatformSettings& settings);

// Runs the user's command interpreter ($SHELL, else /bin/sh) interactively with the terminal
// handed over; returns false when it cannot be started.
bool run_shell(FrontEnd& front_end);

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0;  // 24-hour clock, seconds rounded
};
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay now() const = 0;
};
// The system clock, or the fixed time of ZENQARO_CLOCK.
std::unique_ptr<Clock> make_clock(const PlatformSettings& settings);
class FixedClock : public Clock {
 public:
  explicit FixedClock(TimeOfDay t) : t_(t) {}
  TimeOfDay now() const override { return t_; }

 private:
  TimeOfDay t_;
};

}  // namespace zenqaro
