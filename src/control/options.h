// The thirty numeric settings: defaults, then the options file line by line.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/chart_state.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// The options file's name, in every folder it is looked for in.
inline constexpr const char* kOptionsFileName = "OPTIONS.FIL";

void set_option_defaults(ChartState& chart);

// Whether option n (1 to 30) takes the value: a finite number within the option's range
// (switches and spare -1e7..1e7, orbs 0..180 degrees, printer codes 0..255, presets
// -1000..1000).
bool option_in_range(int n, double value);

// The default options file: line n holds option n's default in its first seven characters and
// what the option means after them, thirty lines that read as the defaults.
std::string default_options_text();

// A default options file that could not be written, with the reason in words.
class OptionsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Writes the default options file at `path`, making the folders it names when they are missing.
// Anything already at `path` (a file, a link, a folder) is left as it is: OptionsFileError says
// that it exists. A file that cannot be created or written throws OptionsFileError with the
// system's reason, and a file left half written is removed.
void write_default_options(const std::string& path);

// The installed default options file (in the data folder of the installation prefix); empty
// for a build that names none.
std::string installed_options_file();
// The places the options file is looked for, in order: OPTIONS.FIL in the current folder,
// $XDG_CONFIG_HOME/zenqaro/OPTIONS.FIL (when XDG_CONFIG_HOME names an absolute folder, else
// $HOME/.config/zenqaro/OPTIONS.FIL), and `installed_default` (unless empty). `environment`
// gives a variable's value, nothing when it is not set.
std::vector<std::string> options_file_places(
    const std::function<std::optional<std::string>(const char*)>& environment,
    const std::string& installed_default);
// The same from the program's environment and the installed default.
std::vector<std::string> options_file_places();
// The first place where there is anything at all (a file, a folder, a FIFO, a dangling link);
// nothing when every place is empty.
std::optional<std::string> first_options_file(const std::vector<std::string>& places);

// Sets the defaults, then reads the first options file there is among `places`; when there is
// none, every option keeps its default without a word. Line n sets option n from its first
// seven characters; a line whose first seven characters hold no number (an empty line, a line
// of text) leaves its option at the default. A value outside its option's range shows the
// options-file message and waits for a key; that option keeps its default and the options read
// so far stay in force. Lines after the 30th show the message once, and are not read. A file that is there but cannot be read
// (a FIFO, a device, a folder, no permission) shows the message once, and every option keeps
// its default. Only the first 64 KiB are read: a longer file shows the message once after the
// lines read within them.
void load_options_from(ChartState& chart, TextScreen& screen, Keyboard& keys,
                       const std::vector<std::string>& places);
// The same from the program's places (options_file_places()).
void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys);
// The same from the one file at `path`.
void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys, const std::string& path);

}  // namespace zenqaro
