/*
 * Turns the display settings and the terminal's answers into one display kind. The settings are
 * first reduced to what the choice needs; these tell whether the terminal has to be queried, and
 * its answers then join them in the final choice. Nothing here queries or draws by itself.
 */
#include "platform/display/display_choice.h"

#include <string>

#include "platform/machine/ascii_case.h"
#include "platform/machine/settings.h"

namespace zenqaro {

std::optional<DisplayKind> display_kind_named(std::string_view name) {
  const std::string lower = lower_case(name);
  if (lower == "kitty") return DisplayKind::kKitty;
  if (lower == "sixel") return DisplayKind::kSixel;
  if (lower == "window") return DisplayKind::kWindow;
  if (lower == "file") return DisplayKind::kFile;
  return std::nullopt;
}

const char* display_kind_name(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::kKitty: return "kitty";
    case DisplayKind::kSixel: return "sixel";
    case DisplayKind::kWindow: return "window";
    case DisplayKind::kFile: return "file";
  }
  return "file";
}

LiveDisplaySettings live_display_settings(const PlatformSettings& settings) {
  LiveDisplaySettings out;
  // An unrecognised name leaves forced empty, so the choice goes by detection as if no name had
  // been given.
  if (settings.display) out.forced = display_kind_named(*settings.display);
  out.desktop = settings.desktop;
  out.save_files = settings.screens_given;
  out.multiplexer = settings.multiplexer;
  return out;
}

bool display_needs_terminal_query(const LiveDisplaySettings& settings) {
  // Tested before the forced kind: kitty forced inside a multiplexer is still chosen, but without
  // a query.
  if (settings.multiplexer) return false;
  return !settings.forced || *settings.forced == DisplayKind::kKitty || *settings.forced == DisplayKind::kSixel;
}

DisplayKind choose_display(const LiveDisplaySettings& settings, const TerminalGraphics& terminal) {
  if (settings.forced) return *settings.forced;
  if (terminal.kitty) return DisplayKind::kKitty;
  if (terminal.sixel) return DisplayKind::kSixel;
  if (settings.desktop) return DisplayKind::kWindow;
  return DisplayKind::kFile;
}

}  // namespace zenqaro
