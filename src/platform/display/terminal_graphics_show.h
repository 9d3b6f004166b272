// A graphics screen shown live by the terminal front end: inline in the terminal (kitty or
// sixel) or in a desktop window, chosen when the first graphics screen is shown (the terminal
// is asked then, not at start-up); otherwise the caller's file notice serves.
//
// - Inline: the screen as a 4:3 picture (see display_picture.h) as large as the terminal's text
//   area allows above its last line, at the top left; the cursor waits on the last line, which
//   tells where the drawing was saved when ZENQARO_SCREENS is set. The picture is sent again
//   when the drawing changes. When the showing ends, a kitty picture is removed; the caller's
//   full redraw brings the text screen back over a sixel one.
// - Window: the terminal says "<title> shown in a window - press a key" (the chartwheel's:
//   "Chartwheel shown in a window - press a key", and "... - type the question, then RETURN"
//   while its question is awaited), and where it was saved, when ZENQARO_SCREENS
//   is set; keys come from the window and the terminal alike. The
//   window is closed when the showing ends. A window that cannot be opened (no SDL2, no
//   desktop) leaves the file to serve, and the reason is told below the file's notice.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/display_choice.h"

namespace zenqaro {

class GraphicsScreen;
class GraphicsFileShow;
class GraphicsWindow;
class WindowSystem;

// The longest the terminal's answer is awaited.
constexpr std::chrono::milliseconds kTerminalQueryTimeOut{300};
// While a window is open, the terminal's keys are awaited this long between looks at the
// window's events.
constexpr int kWindowKeyWaitMs = 15;

class TerminalGraphicsShow {
 public:
  // `files` is the caller's file showing: it saves the screen when ZENQARO_SCREENS is set, and
  // its naming gives the window's notice its title.
  TerminalGraphicsShow(LiveDisplaySettings settings, GraphicsFileShow& files);
  ~TerminalGraphicsShow();
  TerminalGraphicsShow(const TerminalGraphicsShow&) = delete;
  TerminalGraphicsShow& operator=(const TerminalGraphicsShow&) = delete;

  // A showing begins (a screen) or ends (nullptr).
  void start(const GraphicsScreen* screen);
  // Shows the screen live; false when the caller's file notice is to serve. `redraw`: the
  // terminal was cleared (or resized) and everything is painted again.
  bool draw(const GraphicsScreen& screen, bool typing, bool redraw);
  // The front end's busy line (FrontEnd::show_busy_line; empty: none): inline, on the last line
  // in place of where the drawing was saved; in a window, under the terminal's notice, which
  // then leaves out what the user is to do. Shown at the next draw.
  void set_busy_line(const std::string& text);
  // Why the live display chosen could not serve (empty when it did), for the file's notice.
  const std::string& fallback_reason() const { return fallback_reason_; }
  // How long a key read from the terminal may wait: -1 for ever, or a short wait while a
  // window's events must be looked at too.
  int key_wait_ms() const;
  // Takes the window's keys onto `keys` (Ctrl-C in the window throws ProgramBreak; SHIFT-PrtSc
  // comes as the key code reserved for it, 0 and 134). Returns true when keys came.
  bool take_window_keys(std::deque<int>& keys);
  DisplayKind kind() const { return kind_; }

 private:
  void choose();
  void paint_inline(const GraphicsScreen& screen);
  void write_last_line();
  void draw_window_notice(const GraphicsScreen& screen, bool typing);
  void end_showing();

  LiveDisplaySettings settings_;
  GraphicsFileShow& files_;
  bool chosen_ = false;
  DisplayKind kind_ = DisplayKind::kFile;
  TerminalGraphics terminal_;
  const GraphicsScreen* screen_ = nullptr;
  uint64_t painted_revision_ = 0;
  bool painted_ = false;
  int painted_columns_ = 0, painted_rows_ = 0;
  std::string status_;  // where the drawing was saved, on the last line under the picture
  std::string busy_line_;
  bool busy_line_changed_ = false;
  std::string fallback_reason_;
  std::unique_ptr<WindowSystem> windows_;
  std::unique_ptr<GraphicsWindow> window_;
};

}  // namespace zenqaro
