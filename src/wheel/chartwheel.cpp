#include "wheel/chartwheel.h"

#include <cmath>
#include <string>

#include "control/basic_math.h"
#include "platform/graphics/graphics_line.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/colours.h"
#include "platform/machine/errors.h"
#include "platform/machine/number_text.h"
#include "wheel/page_from_wheel.h"
#include "wheel/printed_wheel.h"
#include "wheel/wheel_aspects.h"
#include "wheel/wheel_points.h"

namespace zenqaro {

GraphicsMode graphics_mode_of(WheelScreen screen) {
  switch (screen) {
    case WheelScreen::kColour640x350: return GraphicsMode::kColour640x350;
    case WheelScreen::kMono720x348: return GraphicsMode::kMono720x348;
    case WheelScreen::kTwoColour640x200: break;
  }
  return GraphicsMode::kTwoColour640x200;
}

namespace {

// The graphics screen as the wheel uses it: every operation's error is ignored, so that a
// failing step leaves the wheel as far as it was drawn and the next step runs.
class WheelCanvas {
 public:
  WheelCanvas(GraphicsScreen& g, const WheelState& wheel) : g_(g), wheel_(wheel) {}

  template <typename Step>
  void step(Step&& s) {
    try {
      s();
    } catch (const IoError&) {
      // Errors are ignored while the wheel is shown.
    }
  }

  GraphicsScreen& screen() { return g_; }
  void colour(int c) { step([&] { g_.set_colour(c); }); }
  void move_to(Pixel p) { step([&] { g_.move_to(p.x, p.y); }); }
  void move_by(int dx, int dy) { step([&] { g_.move_by(dx, dy); }); }
  void text(int row, int column, std::string_view s) {
    step([&] {
      g_.locate(row, column);
      g_.write(s);
    });
  }
  void write(std::string_view s) { step([&] { g_.write(s); }); }

  // Puts image i at the drawing position; the position stays.
  void put(int index) {
    step([&] {
      g_.put(g_.x(), g_.y(), wheel_.images[static_cast<size_t>(index)], kGlyphPutMode);
    });
  }
  // The glyph-drawing operations: each puts its image and moves on.
  void point(int p) { put(point_glyph(p)), move_by(9, 0); }
  void sign(int s) { put(sign_glyph(s)), move_by(10, 0); }
  void aspect(int a) { put(aspect_glyph(a)), move_by(9, 0); }
  void tens(int n, bool zero_blank) {
    int t = 0;
    while (n >= 10) n -= 10, ++t;
    put(zero_blank && t == 0 ? kBlankGlyph : digit_glyph(t));
    move_by(9, 0);
  }
  void units(int n) {
    while (n > 9) n -= 10;
    put(digit_glyph(n));
    move_by(9, 0);
  }
  void mark(int index) { put(index); }

  // A longitude's degree label: degree (tens blank when 0), sign, minutes.
  void degree_label(double longitude) {
    const SignPosition s = split_longitude(longitude);
    tens(s.degree, true);
    units(s.degree);
    sign(s.sign);
    tens(s.minute, false);
    units(s.minute);
  }

 private:
  GraphicsScreen& g_;
  const WheelState& wheel_;
};

// The glyph images into their buffers, each shown in the preview line as it is read.
void load_glyphs(WheelCanvas& c, const WheelLayout& layout, WheelState& glyphs) {
  c.colour(YELLOW);
  c.text(11, 21, "I am preparing the astrological glyphs");
  const bool colour_set = layout.screen == WheelScreen::kColour640x350;
  const int first = colour_set ? kColourSetStart : kOneColourSetStart;
  Pixel preview = layout.preview_start;
  for (int i = 0; i < kGlyphCount; ++i) {
    c.step([&] {
      glyphs.images[static_cast<size_t>(i)] = GraphicsScreen::image_from_record(
          glyph_data()[static_cast<size_t>(first + i)], colour_set);
    });
    c.step([&] {
      c.screen().put(preview.x, preview.y, glyphs.images[static_cast<size_t>(i)], kGlyphPutMode);
    });
    preview.x += 10;
  }
}

// The question as the wheel shows it: at most 12 characters, asked for when it does not fit.
void settle_question(const ChartState& chart, WheelState& wheel, WheelCanvas& c, Keyboard& keys) {
  c.step([&] { c.screen().clear(); });
  wheel.question = chart.question_text;
  const size_t n = wheel.question.size();
  if (n >= 1 && n <= 12) return;
  for (;;) {
    c.text(11, 10, "");
    c.colour(YELLOW);
    c.step([&] { c.screen().write_line("Enter CHART QUESTION using 12 letters or less"); });
    c.step([&] { c.screen().write_line(); });
    c.colour(LIGHT_RED);
    try {
      wheel.question = read_line_over_graphics(c.screen(), keys);
    } catch (const IoError&) {
      // The prompt cannot be shown (its text fails): the wheel goes on without a question
      // rather than asking again for ever.
      wheel.question.clear();
    }
    if (wheel.question.size() <= 12) return;
    c.step([&] { c.screen().clear(); });
  }
}

// The chart's data as text in the centre, the ":" and side letters laid over the
// decimal points.
void centre_text(const ChartState& chart, const std::string& question, WheelCanvas& c) {
  const double length = static_cast<double>(question.size());
  c.colour(LIGHT_CYAN);
  c.text(11, 41 - static_cast<int>(std::floor(length / 2 + 0.5)), question);
  c.colour(YELLOW);
  c.text(12, 35, chart.date_text);
  c.colour(LIGHT_RED);
  c.text(13, 33, picture_number("##.##", chart.local_time) + " " + lower_case(chart.local_meridiem));
  c.text(13, 35, ":");
  c.text(13, 43, "(" + picture_number("##.#", chart.time_zone) + ")");
  c.colour(LIGHT_GREEN);
  c.text(14, 34, chart.sidereal_time_text);
  c.colour(LIGHT_MAGENTA);
  const bool wide = chart.longitude_ddmm >= 100;
  c.text(15, 35,
         (wide ? picture_number("###.##", chart.longitude_ddmm) + ","
               : picture_number("##.##", chart.longitude_ddmm) + ", ") +
             picture_number("##.##", chart.latitude_ddmm));
  c.text(15, wide ? 38 : 37, chart.longitude_side.substr(0, 1));
  c.text(15, 44, chart.latitude_side.substr(0, 1));
  c.colour(LIGHT_CYAN);
  const char* system = chart.house_system == HouseSystem::kRegiomontanus ? "Re"
                       : chart.house_system == HouseSystem::kPlacidus    ? "Pl"
                       : chart.house_system == HouseSystem::kKoch        ? "Ko"
                                                                         : "";
  c.text(16, 40, system);
}

// The rings, the thirteen spokes (the last repeats the first) and the centre dot.
void rings_and_spokes(const WheelLayout& layout, WheelCanvas& c) {
  GraphicsScreen& g = c.screen();
  const Pixel o = layout.centre;
  auto ring = [&](const Ring& r) {
    c.step([&] { g.circle(o.x, o.y, r.radius, r.colour); });
    // After the light green ring the centre is cleared of the spokes' dots.
    if (r.colour == LIGHT_GREEN) c.step([&] { g.plot(o.x, o.y, BLACK); });
  };
  c.colour(YELLOW);
  for (const Ring& r : layout.inner_rings) ring(r);
  for (int a = 0; a <= 360; a += 30) {
    c.step([&] { g.draw("TA=" + std::to_string(a)); });
    c.step([&] { g.draw(layout.spoke_move); });
    c.step([&] { g.draw(layout.spoke_draw); });
    c.step([&] { g.plot(o.x, o.y); });
  }
  for (const Ring& r : layout.outer_rings) ring(r);
}

// The house numbers in the inner ring; a two-digit number's second digit 8 pixels on.
void house_numbers(const WheelLayout& layout, WheelCanvas& c) {
  c.colour(WHITE);
  for (int h = 1; h <= 12; ++h) {
    const Pixel at = layout.house_number[h];
    c.move_to(at);
    if (h >= 10) {
      c.put(digit_glyph(1));
      c.move_to({at.x + 8, at.y});
      c.put(digit_glyph(h - 10));
    } else {
      c.put(digit_glyph(h));
    }
  }
}

// Each cusp's degree label outside the wheel, in its run, arc or stack layout.
void cusp_labels(const ChartState& chart, const WheelLayout& layout, WheelCanvas& c) {
  c.colour(WHITE);
  for (int k = 1; k <= 12; ++k) {
    const std::vector<Pixel>& a = layout.cusp_anchors[k];
    const SignPosition s = split_longitude(chart.house_cusp[k]);
    if (k == 1 || k == 7) {
      c.move_to(a[0]);
      c.degree_label(chart.house_cusp[k]);
    } else if (k == 2 || k == 6 || k == 8 || k == 12) {
      c.move_to(a[0]), c.tens(s.degree, true);
      c.move_to(a[1]), c.units(s.degree);
      c.move_to(a[2]), c.sign(s.sign);
      c.move_to(a[3]), c.tens(s.minute, false);
      c.move_to(a[4]), c.units(s.minute);
    } else {
      const bool marks = k == 3 || k == 9;
      c.move_to(a[0]);
      c.tens(s.degree, false);
      c.units(s.degree);
      if (marks) c.mark(kDegreeGlyph);
      c.move_to(a[1]);
      c.sign(s.sign);
      c.move_to(a[2]);
      c.tens(s.minute, false);
      c.units(s.minute);
      if (marks) c.mark(kMinuteGlyph);
    }
  }
}

// The points in their houses with their degree labels and retrograde marks.
void points_in_houses(const ChartState& chart, const WheelLayout& layout, WheelCanvas& c) {
  for (const PlacedPoint& p : place_wheel_points(chart, layout)) {
    c.move_to(p.at);
    c.colour(LIGHT_GREEN);
    c.point(p.point);
    c.colour(LIGHT_CYAN);
    c.degree_label(chart.point_longitude[p.point]);
    if (chart.retrograde_mark(p.point) == 'R') {
      c.mark(kRetrogradeGlyph);
      c.move_by(9, 0);
    }
  }
}

// The aspect lists drawn on the canvas.
class CanvasPen : public AspectPen {
 public:
  explicit CanvasPen(WheelCanvas& c) : c_(c) {}
  void move_to(Pixel at) override { c_.move_to(at); }
  void move_by(int dx, int dy) override { c_.move_by(dx, dy); }
  void line(int r, int a, int q, int colour) override {
    c_.colour(colour);
    c_.point(r);
    c_.aspect(a);
    c_.point(q);
    c_.move_by(-27, 10);
  }

 private:
  WheelCanvas& c_;
};

// The two columns of aspects, each under its heading.
void aspect_columns(const ChartState& chart, const WheelLayout& layout, WheelCanvas& c) {
  c.text(1, 1, "ASPECTS");
  c.text(1, 73, "ASPECTS");
  CanvasPen pen(c);
  list_wheel_aspects(chart, layout, pen);
}

// The hints for the resident screen dump (SHIFT-PrtSc) and for the printed wheel (F1).
void hint_texts(const WheelLayout& layout, WheelCanvas& c) {
  const bool colour = layout.screen == WheelScreen::kColour640x350;
  c.colour(LIGHT_CYAN);
  c.text(21, 65, "Hit");
  c.colour(LIGHT_RED);
  c.text(22, 63, "SHIFT-PrtSc");
  c.colour(LIGHT_CYAN);
  c.text(23, 60, "to print");
  c.text(24, 57, "screen to printer");
  c.text(21, 11, "Hit ");
  if (colour) c.colour(LIGHT_RED);
  c.write("F1");
  if (colour) c.colour(LIGHT_CYAN);
  c.text(22, 11, "to print");
  c.text(23, 11, "screen to");
  if (colour) c.colour(LIGHT_RED);
  c.text(24, 11, "EPSON ");
  if (colour) c.colour(LIGHT_CYAN);
  c.write("printer");
}

}  // namespace

void draw_chartwheel(const ChartState& chart, GraphicsScreen& g, WheelState& wheel, Keyboard& keys) {
  const WheelLayout& layout = wheel_layout(wheel_screen_for(chart.adapter_mode));
  WheelCanvas c(g, wheel);
  c.step([&] { g.clear(); });
  if (!wheel.glyphs_ready) {
    load_glyphs(c, layout, wheel);
    if (!wheel.question_settled) settle_question(chart, wheel, c, keys);
  }
  c.step([&] { g.clear(); });
  wheel.glyphs_ready = true;
  wheel.question_settled = true;
  centre_text(chart, wheel.question, c);
  rings_and_spokes(layout, c);
  house_numbers(layout, c);
  cusp_labels(chart, layout, c);
  points_in_houses(chart, layout, c);
  aspect_columns(chart, layout, c);
  hint_texts(layout, c);
}

void show_chartwheel(const ChartState& chart, Machine& machine, WheelState& wheel) {
  const WheelScreen screen = wheel_screen_for(chart.adapter_mode);
  GraphicsScreen g(graphics_mode_of(screen), machine.settings.fonts);
  machine.front_end.show_graphics(&g);
  struct BackToText {
    Machine& m;
    ~BackToText() { m.front_end.show_graphics(nullptr); }
  } back_to_text{machine};
  draw_chartwheel(chart, g, wheel, machine.keys);
  // F1 prints the screen, F2 saves the chart page, F3 prints it; any other key leaves.
  const std::string f1("\0;", 2), f2("\0<", 2), f3("\0=", 2);
  WheelPageNote note(g);
  for (std::string key; (key = machine.keys.read_key()) == f1 || key == f2 || key == f3;) {
    note.take_away();
    if (key == f2) {
      save_page_from_wheel(chart, machine, note);
    } else if (key == f3) {
      print_page_from_wheel(chart, machine, note);
    } else {
      try {
        print_chartwheel(chart, g, machine);
      } catch (const IoError&) {
        // Errors while printing are ignored like every error of the wheel.
      }
    }
  }
  machine.front_end.show_graphics(nullptr);
  machine.screen.set_text_mode();
  machine.screen.clear_screen();
}

ScreenNaming chartwheel_screen_naming() {
  return {"Chartwheel", "wheel", "press a key", "type the question, then RETURN"};
}

}  // namespace zenqaro
