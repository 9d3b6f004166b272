#include "control/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/devices/files.h"
#include "platform/machine/colours.h"
#include "platform/machine/errors.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

constexpr double kDefaults[kOptionSlots] = {
    0,                                       // (slot 0 unused)
    0,    8.5, 0,   8.5, 6.25, 3.5, 4,  3.75, 6,   5,    // 1..10
    3,    3,   3,   64,  76,   65,  12, 18,   15,  77,   // 11..20
    0,    5,   5,   -99, -99,  -99, -99, 75,  0,   0,    // 21..30
};

// The values each option takes; a line outside its option's range (or not a finite number)
// leaves the default. The switches and presets are wide, since their own users decide what
// a value means (a preset outside its field is asked for); orbs are angles; the printer codes
// are bytes.
struct OptionRange {
  double lowest, highest;
};
constexpr OptionRange kSwitch{-1e7, 1e7};  // any seven digits
constexpr OptionRange kOrb{0, 180};
constexpr OptionRange kByte{0, 255};
constexpr OptionRange kPreset{-1000, 1000};
constexpr OptionRange kRanges[kOptionSlots] = {
    kSwitch,                                                              // (slot 0 unused)
    kSwitch, kOrb,   kSwitch, kOrb,    kOrb,    kOrb,    kOrb,  kOrb,  kOrb,  kOrb,   // 1..10
    kOrb,    kOrb,   kOrb,    kByte,   kByte,   kByte,   kByte, kByte, kByte, kByte,  // 11..20
    kSwitch, kOrb,   kOrb,    kPreset, kPreset, kPreset, kPreset, kByte, kSwitch, kSwitch,  // 21..30
};

// What each option means, as the default options file says after its value.
constexpr const char* kMeanings[kOptionSlots] = {
    "",
    "lunar node: 0 the mean node, any other value the true node",
    "combustion orb, degrees",
    "1: the printer also gets critical degrees, antiscia, midpoints",
    "half-orb of the Sun, degrees (an aspect's orb is two half-orbs)",
    "half-orb of the Moon",
    "half-orb of Mercury",
    "half-orb of Venus",
    "half-orb of Mars",
    "half-orb of Jupiter",
    "half-orb of Saturn",
    "half-orb of Uranus",
    "half-orb of Neptune",
    "half-orb of Pluto",
    "printed wheel: printer reset, the letter after ESC (64 = @)",
    "printed wheel: double-density bit images, letter after ESC (76 = L)",
    "printed wheel: line spacing, the letter after ESC (65 = A)",
    "byte alone on a line between report sections (12 = form feed)",
    "printer set-up: the first byte (18 = cancel condensed print)",
    "condensed-print byte before the strengths grid (15)",
    "printer set-up: the byte after ESC (77 = M)",
    "1: the strengths grid also lists Uranus, Neptune and Pluto",
    "cusp allowance of the house placement, degrees",
    "fixed-star orb, degrees",
    "preset zone, hours behind Greenwich (east negative); -99 asks",
    "preset longitude DDD.MM, west positive; -99 asks",
    "preset latitude DD.MM, north positive; -99 asks",
    "preset houses: 1 Placidus, 2 Regiomontanus, 3 Koch; -99 asks",
    "640x200 printed wheel: bit-image letter at 60 dpi (75 = K)",
    "640x200 printed wheel: 0 letter of 28, else of 15 (1: wider margin)",
    "1: the report ends with the section PERFECTION",
};

// The most of OPTIONS.FIL that is read: thirty lines with long comments fit many times over,
// and a file that never ends (a link to /dev/zero is refused, but a huge file is not) cannot
// hold up the start.
constexpr size_t kOptionsFileByteLimit = 64 * 1024;

// The options-file handler: the message at its fixed places, then a key.
void options_file_message(TextScreen& screen, Keyboard& keys) {
  screen.locate(12, 19);
  screen.set_colour(LIGHT_RED + BLINK);
  screen.write_line("ERROR with options file named OPTIONS.FIL");
  screen.locate(14, 12);
  screen.set_colour(LIGHT_CYAN);
  screen.write_line("Program will use default values for all option settings.");
  screen.locate(20, 12);
  screen.set_colour(YELLOW);
  screen.write_line("Press any key when you have acknowledged this condition.");
  keys.wait_for_key();
}

}  // namespace

bool option_in_range(int n, double value) {
  if (n < 1 || n >= kOptionSlots || !std::isfinite(value)) return false;
  const OptionRange& range = kRanges[n];
  return value >= range.lowest && value <= range.highest;
}

void set_option_defaults(ChartState& chart) {
  for (int n = 1; n < kOptionSlots; ++n) chart.options[n] = kDefaults[n];
}

std::string default_options_text() {
  std::string text;
  for (int n = 1; n < kOptionSlots; ++n) {
    std::string value = number_string(kDefaults[n]);
    if (value.front() == ' ') value.erase(0, 1);
    char line[128];
    std::snprintf(line, sizeof line, "%-7s %2d  %s\n", value.c_str(), n, kMeanings[n]);
    text += line;
  }
  return text;
}

namespace {

[[noreturn]] void fail_to_write(const std::string& path, int error) {
  throw OptionsFileError("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

void write_default_options(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;  // a folder that cannot be made shows as the file's own failure
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  // O_EXCL: nothing at the path is ever replaced, not even through a link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) throw OptionsFileError(path + " exists already; it is left as it is");
    fail_to_write(path, errno);
  }
  const std::string text = default_options_text();
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(path.c_str());
      fail_to_write(path, error);
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    fail_to_write(path, error);
  }
}

// The build names the installed default's place. Sources built on their own (the fuzz
// targets) install nothing, and look for no installed default.
#ifndef ZENQARO_INSTALLED_OPTIONS_FILE
#define ZENQARO_INSTALLED_OPTIONS_FILE ""
#endif
std::string installed_options_file() { return ZENQARO_INSTALLED_OPTIONS_FILE; }

std::vector<std::string> options_file_places(
    const std::function<std::optional<std::string>(const char*)>& environment,
    const std::string& installed_default) {
  std::vector<std::string> places = {kOptionsFileName};
  const auto value = [&](const char* name) -> std::optional<std::string> {
    auto v = environment(name);
    if (v && v->empty()) return std::nullopt;
    return v;
  };
  // A relative XDG_CONFIG_HOME is not taken: it would name a folder under wherever the
  // program happens to run.
  const std::optional<std::string> config = value("XDG_CONFIG_HOME");
  if (config && config->front() == '/')
    places.push_back(*config + "/zenqaro/" + kOptionsFileName);
  else if (const auto home = value("HOME"))
    places.push_back(*home + "/.config/zenqaro/" + kOptionsFileName);
  if (!installed_default.empty()) places.push_back(installed_default);
  return places;
}

std::vector<std::string> options_file_places() {
  return options_file_places(
      [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (v == nullptr) return std::nullopt;
        return std::string(v);
      },
      installed_options_file());
}

std::optional<std::string> first_options_file(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(place, error);
    // Only a name that is not there is passed by; anything else (a folder that may not be
    // searched, say) is a file that cannot be read, and the user is told.
    const bool absent = error ? error == std::errc::no_such_file_or_directory ||
                                    error == std::errc::not_a_directory
                              : status.type() == std::filesystem::file_type::not_found;
    if (!absent) return place;
  }
  return std::nullopt;
}

void load_options_from(ChartState& chart, TextScreen& screen, Keyboard& keys,
                       const std::vector<std::string>& places) {
  set_option_defaults(chart);
  const std::optional<std::string> path = first_options_file(places);
  if (!path) return;
  try {
    LineReader file(*path, kOptionsFileByteLimit);
    for (int n = 1; !file.at_end(); ++n) {
      const std::string line = file.read_line();
      if (n >= kOptionSlots) {
        // The lines after the 30th have no options: one message tells of them all, and they
        // are not read.
        options_file_message(screen, keys);
        return;
      }
      const NumberRead read = read_number_prefix(std::string_view(line).substr(0, 7));
      if (!read.found) continue;  // no number: the option keeps its default
      if (option_in_range(n, read.value)) {
        chart.options[n] = read.value;
      } else {
        // A value outside its option's range would make the chart meaningless: the default
        // stays.
        options_file_message(screen, keys);
      }
    }
    // The rest of a file longer than the limit is not read; the options read stay in force.
    if (file.cut_short()) options_file_message(screen, keys);
  } catch (const IoError&) {
    options_file_message(screen, keys);
  }
}

void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys) {
  load_options_from(chart, screen, keys, options_file_places());
}

void load_options(ChartState& chart, TextScreen& screen, Keyboard& keys, const std::string& path) {
  load_options_from(chart, screen, keys, {path});
}

}  // namespace zenqaro
