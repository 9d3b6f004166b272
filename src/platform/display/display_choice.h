// Which display shows a graphics screen: inline in the terminal (the kitty graphics protocol or
// sixel, when the terminal says it speaks one), a desktop window (when a desktop is there), or
// the PNG file with its notice. ZENQARO_DISPLAY forces one. Inside tmux or screen, which pass
// neither protocol on (tmux takes the kitty query for the pane's title), the terminal is never
// asked.
#pragma once

#include <optional>
#include <string_view>

#include "platform/display/terminal_query.h"

namespace zenqaro {

struct PlatformSettings;

enum class DisplayKind { kKitty, kSixel, kWindow, kFile };

// "kitty", "sixel", "window", "file" (any case); nothing for another name.
std::optional<DisplayKind> display_kind_named(std::string_view name);
const char* display_kind_name(DisplayKind kind);

struct LiveDisplaySettings {
  std::optional<DisplayKind> forced;  // ZENQARO_DISPLAY
  bool desktop = false;               // DISPLAY or WAYLAND_DISPLAY is set
  bool save_files = false;            // ZENQARO_SCREENS is set: every showing is saved as well
  bool multiplexer = false;           // inside tmux or screen
  // The settings of front ends that are given none: the file, as before live displays.
  static LiveDisplaySettings file_only() { return {DisplayKind::kFile, false, false}; }
};

// The display settings of the stand-in PC's settings.
LiveDisplaySettings live_display_settings(const PlatformSettings& settings);

// The terminal is asked unless the window or the file is forced (a forced inline protocol still
// wants the cell size), and never inside tmux or screen.
bool display_needs_terminal_query(const LiveDisplaySettings& settings);

// The choice: the forced one; else kitty, then sixel, as the terminal answered; else the window
// on a desktop; else the file.
DisplayKind choose_display(const LiveDisplaySettings& settings, const TerminalGraphics& terminal);

}  // namespace zenqaro
