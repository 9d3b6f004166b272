// A desktop window showing a graphics screen, through SDL2 loaded at run time: the library is
// opened with dlopen only when the first window is wanted, so that the program starts, and its
// text screens run, without waiting for it, and runs on where it is missing.
//
// The window shows the screen's own pixels as a 4:3 picture (the proportions of the PC's
// monitor): its width an integer multiple of the screen's, the largest that fits within 90% of
// the desktop's width and height,
// pixels widened by that factor and stretched vertically to 3/4 of the width (nearest pixel,
// no blur). A window made larger keeps the 4:3 picture at a whole multiple, centred on black.
//
// Keys pressed in the window become the PC's key bytes, as the terminal's do: characters as
// their byte (code page 437 for the upper half, "?" for one the PC's set lacks), Enter 13, Backspace 8, Esc 27, Tab 9, Ctrl with
// a letter its control byte, F1-F10 as 0 and ';' to 'D' (shifted: 'T' to ']'), F11 and F12 as
// 0 and 133, 134, the arrows, Home, End, PgUp, PgDn, Ins and Del as 0 and their scan codes.
// Ctrl-C is CTRL-BREAK. Closing the window counts as a key (Enter). The PrtSc key (with Shift
// or without) is the print-screen request: it comes as the key code reserved for it, 0 and 134
// (which a terminal's F12 also gives), for the keyboard's print-screen service to take.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace zenqaro {

class GraphicsScreen;

// What came from the window besides the key bytes.
struct WindowEvents {
  bool closed = false;        // the user closed the window (its key byte is queued too)
  bool print_screen = false;  // SHIFT-PrtSc (or PrtSc) was pressed (its key code is queued too)
  bool ctrl_break = false;    // Ctrl-C in the window
};

// The close of the window, as the key it counts for.
constexpr int kWindowClosedKey = 13;

class SdlVideo;

// The SDL2 library and its video subsystem, opened once and kept for the run's windows.
class WindowSystem {
 public:
  WindowSystem();
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;
  // Loads SDL2 and starts its video the first time it is called; false (with the reason) when
  // it cannot, then and at every later call.
  bool ready(std::string& reason);
  SdlVideo* video() { return video_.get(); }

 private:
  std::unique_ptr<SdlVideo> video_;
  bool tried_ = false;
  std::string failure_;
};

class GraphicsWindow {
 public:
  // Opens a window for the screen; nullptr (with the reason) when SDL cannot be had or the
  // window cannot be made.
  static std::unique_ptr<GraphicsWindow> open(WindowSystem& system, const GraphicsScreen& screen,
                                              std::string& reason);
  ~GraphicsWindow();  // closes the window
  GraphicsWindow(const GraphicsWindow&) = delete;
  GraphicsWindow& operator=(const GraphicsWindow&) = delete;

  // Shows the screen's drawing when it changed (or the window needs painting again).
  void show(const GraphicsScreen& screen);
  // Takes the window's events that have come: key bytes onto `keys`, the rest returned. A
  // window that needs painting again is painted with the screen last shown.
  WindowEvents take_events(std::deque<int>& keys);
  // The window's size in pixels, and its number among the desktop's windows.
  int width() const;
  int height() const;
  uint32_t id() const;

 private:
  struct Impl;
  explicit GraphicsWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The factor of the window's picture (the screen's width times the factor by 3/4 of that): the
// largest whose picture fits within 90% of the desktop's width and height, at least 1.
int window_factor_for_desktop(int screen_width, int desktop_width, int desktop_height);

}  // namespace zenqaro
