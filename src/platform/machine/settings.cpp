// The stand-in PC's settings from the environment.
#include "platform/machine/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "platform/machine/ascii_case.h"
#include "platform/machine/clock.h"

namespace zenqaro {

namespace {

// The setting's value in lower case when it is one of the names, else nothing.
std::optional<std::string> one_of(const std::string& value,
                                  std::initializer_list<std::string_view> names) {
  const std::string v = lower_case(value);
  for (std::string_view name : names)
    if (v == name) return v;
  return std::nullopt;
}

// The fonts of the text over graphics screens that a folder lacks: those that are not there as
// readable files.
std::vector<std::string> fonts_missing_in(const std::string& folder) {
  std::vector<std::string> missing;
  for (const int cell_height : {14, 8}) {
    const std::string name = console_font_file_name(cell_height);
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0)
      missing.push_back(name);
  }
  return missing;
}

// A printer time-out given in seconds: digits with at most one decimal point (read digit by
// digit, whatever the locale's decimal sign), from 0.1 to 3600 seconds; nothing for any other
// text.
std::optional<std::chrono::milliseconds> printer_time_out_of(const std::string& text) {
  long long thousandths = 0;
  int scale = -1;  // decimals read so far, once the point has come
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && scale < 0) {
      scale = 0;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale >= 3) continue;  // finer than a millisecond
      if (scale >= 0) ++scale;
      thousandths = thousandths * 10 + (c - '0');
      if (thousandths > 3600LL * 1000 * 1000) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  for (int s = std::max(scale, 0); s < 3; ++s) thousandths *= 10;
  if (!digits || thousandths < 100 || thousandths > 3600LL * 1000) return std::nullopt;
  return std::chrono::milliseconds(thousandths);
}

}  // namespace

std::string console_font_file_name(int cell_height) {
  return cell_height <= 8 ? "Lat15-VGA8.psf.gz" : "Lat15-VGA14.psf.gz";
}

PlatformSettings PlatformSettings::from_lookup(
    const std::function<std::optional<std::string>(const char*)>& lookup) {
  PlatformSettings s;
  auto value = [&](const char* name) -> std::optional<std::string> {
    auto v = lookup(name);
    if (v && v->empty()) return std::nullopt;  // an empty setting is no setting
    return v;
  };
  if (auto adapter = value("ZENQARO_ADAPTER")) {
    if (auto a = one_of(*adapter, {"ega", "hercules", "cga", "none"}))
      s.adapter = *a;
    else
      s.warnings.push_back("ZENQARO_ADAPTER=" + *adapter +
                           " is not one of ega, hercules, cga, none; using ega");
  }
  if (auto printer = value("ZENQARO_PRINTER")) s.printer = *printer;
  if (auto time_out = value("ZENQARO_PRINTER_TIMEOUT")) {
    if (auto t = printer_time_out_of(*time_out))
      s.printer_time_out = *t;
    else
      s.warnings.push_back("ZENQARO_PRINTER_TIMEOUT=" + *time_out +
                           " is not a number of seconds from 0.1 to 3600; using " +
                           std::to_string(kPrinterTimeOut.count() / 1000));
  }
  if (auto screens = value("ZENQARO_SCREENS")) {
    s.screens = *screens;
    s.screens_given = true;
  }
  if (auto fonts = value("ZENQARO_FONTS")) {
    // Without its fonts the text over graphics would not be drawn at all (the wheel's centre,
    // its headings and hints, the question prompt): the system's fonts serve instead.
    const std::vector<std::string> missing = fonts_missing_in(*fonts);
    if (missing.empty()) {
      s.fonts = *fonts;
    } else {
      std::string lacks = "has no " + missing[0];
      for (size_t i = 1; i < missing.size(); ++i) lacks += " and no " + missing[i];
      s.warnings.push_back("ZENQARO_FONTS=" + *fonts + " " + lacks + "; using " + kSystemFontFolder);
    }
  }
  if (auto display = value("ZENQARO_DISPLAY")) {
    if (auto d = one_of(*display, {"kitty", "sixel", "window", "file"}))
      s.display = *d;
    else
      s.warnings.push_back("ZENQARO_DISPLAY=" + *display +
                           " is not one of kitty, sixel, window, file; choosing by the terminal and the desktop");
  }
  s.desktop = value("DISPLAY").has_value() || value("WAYLAND_DISPLAY").has_value();
  const std::string term = value("TERM").value_or("");
  s.multiplexer = value("TMUX").has_value() || value("STY").has_value() || term.rfind("screen", 0) == 0 ||
                  term.rfind("tmux", 0) == 0;
  if (auto clock = value("ZENQARO_CLOCK")) {
    if (parse_clock_setting(*clock))
      s.clock = *clock;
    else
      s.warnings.push_back("ZENQARO_CLOCK=" + *clock +
                           " is not a time of day HH:MM:SS or a moment YYYY-MM-DD HH:MM:SS;"
                           " using the system clock");
  }
  if (auto page = value("ZENQARO_PAGE")) {
    if (auto p = one_of(*page, {"colour", "color", "black"}))
      s.page_colour = *p != "black";
    else
      s.warnings.push_back("ZENQARO_PAGE=" + *page + " is not one of colour, black; using black");
  }
  return s;
}

PlatformSettings PlatformSettings::from_environment() {
  return from_lookup([](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  });
}

}  // namespace zenqaro
