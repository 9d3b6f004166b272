#include "platform/graphics/graphics_line.h"

namespace zenqaro {

namespace {

// Shows a graphics screen for as long as it lives, then what was shown before.
class GraphicsShowing {
 public:
  GraphicsShowing(FrontEnd& front_end, const GraphicsScreen& screen)
      : front_(front_end), previous_(front_end.shown_graphics()) {
    if (previous_ != &screen) front_.show_graphics(&screen);
  }
  ~GraphicsShowing() {
    if (front_.shown_graphics() != previous_) front_.show_graphics(previous_);
  }
  GraphicsShowing(const GraphicsShowing&) = delete;
  GraphicsShowing& operator=(const GraphicsShowing&) = delete;

 private:
  FrontEnd& front_;
  const GraphicsScreen* previous_;
};

}  // namespace

std::string read_line_over_graphics(GraphicsScreen& screen, Keyboard& keys) {
  const GraphicsShowing showing(keys.front_end(), screen);
  screen.write("? ");
  ScreenEcho<GraphicsScreen> echo(screen);
  std::string line = keys.read_typed_line(echo);
  screen.new_line();
  return line;
}

}  // namespace zenqaro
