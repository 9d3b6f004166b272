// Menu item 1: the chart as a wheel on the graphics screen that the adapter probe found: twelve
// equal house sectors (ascendant left, midheaven up), the cusps' degrees in glyphs outside the
// wheel, the points in their houses, the chart's data in the centre and two columns of aspects.
#pragma once

#include <array>
#include <string>

#include "control/chart_state.h"
#include "platform/display/screen_naming.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/machine.h"
#include "wheel/glyph_images.h"
#include "wheel/wheel_layout.h"

namespace zenqaro {

// What the wheel keeps for one chart between its showings: the 46 image buffers, loaded from
// the built-in data on the first showing (while glyphs_ready is false), and the question as the
// wheel shows it, settled then too unless it was given. A new chart starts with a new WheelState.
struct WheelState {
  std::array<GraphicsScreen::ImageBlock, kGlyphCount> images{};
  bool glyphs_ready = false;
  std::string question;
  // The question is settled (given beforehand, or asked on the first showing): not asked again.
  bool question_settled = false;
};

// How a glyph's pixels combine with those already lit under it.
constexpr GraphicsScreen::PutMode kGlyphPutMode = GraphicsScreen::PutMode::kXor;

GraphicsMode graphics_mode_of(WheelScreen screen);

// Draws the whole wheel on `g`, up to the key wait: the glyph preview and the question prompt on
// the first showing, the centre text, rings and spokes, house numbers, cusp labels, points,
// aspects and the hint texts. A failing drawing or text step is skipped.
void draw_chartwheel(const ChartState& chart, GraphicsScreen& g, WheelState& wheel, Keyboard& keys);

// Shows the wheel (on the adapter's graphics screen), waits for a key (F1 prints the screen and waits
// again) and returns to the menu in the text mode with a cleared screen.
void show_chartwheel(const ChartState& chart, Machine& machine, WheelState& wheel);

// The wheel's screen as the front ends name it where they cannot draw it in place: the
// "Chartwheel", saved as wheel-0001.png, wheel-0002.png, ...; the user is to "press a key", or
// to "type the question, then RETURN" while the question prompt awaits its line.
ScreenNaming chartwheel_screen_naming();

}  // namespace zenqaro
