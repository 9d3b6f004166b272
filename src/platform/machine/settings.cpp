// The stand-in PC's settings from the environment.
#include "platform/machine/settings.h"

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

}  // namespace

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
  if (auto screens = value("ZENQARO_SCREENS")) {
    s.screens = *screens;
    s.screens_given = true;
  }
  if (auto fonts = value("ZENQARO_FONTS")) s.fonts = *fonts;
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
    if (parse_time_of_day(*clock))
      s.clock = *clock;
    else
      s.warnings.push_back("ZENQARO_CLOCK=" + *clock +
                           " is not a time of day HH:MM:SS; using the system clock");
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
