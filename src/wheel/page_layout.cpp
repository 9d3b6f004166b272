#include "wheel/page_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "control/basic_math.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/colours.h"
#include "platform/machine/cp437.h"
#include "platform/machine/plain_text.h"
#include "platform/machine/number_text.h"
#include "report/aspects.h"
#include "report/chart_header.h"
#include "report/planetary_hour.h"
#include "wheel/wheel_aspects.h"

namespace zenqaro {

namespace {

constexpr double kMargin = 36;   // half an inch round the sheet
constexpr double kGap = 8;       // between the header, the wheel and the grid
constexpr double kPad = 1.2;     // the least room between two inks, or an ink and a line
constexpr double kGridCell = 14;
constexpr int kGridPoints = 15;  // the Sun .. the midheaven
constexpr double kLineWidth = 0.6;

// The points' band of the wheel, between the house numbers' ring and the outer circle, at the
// points' usual size.
constexpr double kPointBand = 64;
constexpr double kHouseRing = 13;
constexpr double kLabelGap = 5;  // from the outer circle to a cusp's label

double radians(double degrees) { return degrees * PI / 180; }
double degrees(double radians) { return radians * 180 / PI; }

PageCorner on_wheel(const WheelRadii& w, double r, double angle) {
  return {w.cx + r * std::cos(radians(angle)), w.cy - r * std::sin(radians(angle))};
}

// The sector of house h begins at this angle: the 1st at the ascendant on the left (180), the
// 10th at the midheaven (90 + 360), counter-clockwise.
double sector_start(int house) { return 180.0 + 30.0 * (house - 1); }

double cusp_of_house(const ChartState& chart, int house) {
  return chart.house_cusp[slot_of_house(house)];
}

std::string trimmed(std::string_view s) { return std::string(trim_blanks(s)); }

// "2:45 p.m." from an H.MM time and its meridiem.
std::string clock_text(double hm, const std::string& meridiem) {
  std::string t = trimmed(picture_number("##.##", hm));
  if (const size_t dot = t.find('.'); dot != std::string::npos) t[dot] = ':';
  return t + " " + lower_case(meridiem);
}

// "74°00′ W" from a DDD.MM angle and its side.
std::string ddmm_text(double ddmm, const std::string& side) {
  const double whole = std::floor(ddmm + 1e-9);
  int degree = static_cast<int>(whole);
  int minute = static_cast<int>(std::lround((ddmm - whole) * 100));
  if (minute >= 60) degree += 1, minute -= 60;
  char text[48];
  std::snprintf(text, sizeof text, "%d°%02d′ %s", degree, minute, side.substr(0, 1).c_str());
  return text;
}

std::string zone_text(double zone) {
  if (zone == 0) return "zone 0 (Greenwich)";
  return "zone " + trimmed(picture_number("##.#", std::fabs(zone))) + " h " +
         (zone > 0 ? "behind" : "ahead of") + " GMT";
}

std::string house_system_text(const ChartState& chart) {
  std::string system;
  switch (chart.house_system) {
    case HouseSystem::kPlacidus: system = "Placidus houses"; break;
    case HouseSystem::kKoch: system = "Koch houses"; break;
    case HouseSystem::kRegiomontanus: system = "Regiomontanus houses"; break;
    case HouseSystem::kNone: system = "Houses"; break;
  }
  // With the fallback note, the note names both systems itself.
  if (!chart.house_system_note.empty()) return utf8_of_cp437(chart.house_system_note);
  return system;
}

std::string planetary_day_and_hour_text(const ChartState& chart) {
  if (!inside_sun_tables(chart.latitude_degrees))
    return "No planetary hour: the latitude lies outside the sunrise tables (10° to 55°)";
  const LocalMeanTime lmt = local_mean_time(chart);
  const SunTimes sun = sun_times(chart);
  const int day = planetary_day(static_cast<int>(chart.weekday_index), lmt.lmt_hours,
                                lmt.clock_hours, sun.sunrise_hours);
  const int hour = planetary_hour_number(lmt.lmt_hours, sun.sunrise_hours, sun.sunset_hours);
  return trimmed(std::string(planetary_day_text(day))) + ", " +
         trimmed(std::string(planetary_hour_text(hour_ruler_index(day, hour))));
}

std::string collapse_blanks(const std::string& s) {
  std::string out;
  for (char c : trimmed(s)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

class Builder {
 public:
  Builder(const ChartState& chart, const PagePaper& paper, const PageText& text, PageFonts& fonts)
      : chart_(chart), text_(text), fonts_(fonts) {
    page_.width = paper.width;
    page_.height = paper.height;
  }

  ChartPageLayout build() {
    const double header_bottom = header();
    measure_cusp_labels();
    // The wheel as large as the sheet's width lets it be, or its height left between the
    // header and the grid; the room to spare goes between the three, up to a little, and
    // the rest under the grid.
    const double grid_height = kGridPoints * kGridCell;
    const double room = page_.height - kMargin - header_bottom - grid_height;
    const double outer_by_width = page_.width / 2 - kMargin - widest_label_ - kLabelGap - 2;
    const double outer_by_height = (room - 2 * kGap) / 2 - tallest_label_ - kLabelGap - 1;
    const double outer = std::min(outer_by_width, outer_by_height);
    const double wheel_height = 2 * (outer + tallest_label_ + kLabelGap + 1);
    const double between = std::min(kGap + (room - 2 * kGap - wheel_height) / 2, 3 * kGap);
    const double wheel_top = header_bottom + between;
    wheel(outer, wheel_top + wheel_height / 2);
    grid(wheel_top + wheel_height + between);
    return std::move(page_);
  }

 private:
  PageItem& add(PageItemKind kind, TextRole role, double scale, const std::string& text, double x,
                double y, int colour, double angle = 0, double wrap_width = 0) {
    PageItem item{kind, role, scale, text, x, y, angle, wrap_width,
                  fonts_.ink(role, scale, text, wrap_width), colour};
    page_.items.push_back(item);
    return page_.items.back();
  }
  // A text whose ink's top left corner lies at its set position (left, top) plus the ink's
  // offset: the text set as a line is set.
  PageItem& add_line(PageItemKind kind, TextRole role, const std::string& text, double left,
                     double top, int colour, double wrap_width = 0) {
    const TextInk ink = fonts_.ink(role, 1, text, wrap_width);
    return add(kind, role, 1, text, left + ink.x + ink.width / 2, top + ink.y + ink.height / 2,
               colour, 0, wrap_width);
  }

  // The chart's data, line under line; returns the bottom of the last.
  double header() {
    double top = kMargin;
    const double width = page_.width - 2 * kMargin;
    const std::string question = utf8_of_cp437(trimmed(chart_.question_text));
    if (!question.empty()) {
      const TextInk ink = fonts_.ink(TextRole::kTitle, 1, question, width);
      add_line(PageItemKind::kHeader, TextRole::kTitle, question, kMargin, top, LIGHT_CYAN, width);
      top += std::max(ink.line_height, ink.y + ink.height) + 2;
    }
    const std::string dot = "  ·  ";
    const std::string place = text_.place_name.empty()
                                  ? ddmm_text(chart_.longitude_ddmm, chart_.longitude_side) + ", " +
                                        ddmm_text(chart_.latitude_ddmm, chart_.latitude_side)
                                  : text_.place_name + "  (" +
                                        ddmm_text(chart_.longitude_ddmm, chart_.longitude_side) +
                                        ", " + ddmm_text(chart_.latitude_ddmm, chart_.latitude_side) + ")";
    const std::pair<std::string, int> lines[] = {
        {chart_.date_text + dot + clock_text(chart_.local_time, chart_.local_meridiem) + dot +
             zone_text(chart_.time_zone),
         YELLOW},
        {place, LIGHT_MAGENTA},
        {"GMT " + clock_text(chart_.gmt_time, chart_.gmt_meridiem) + dot + "sidereal time " +
             lower_case(collapse_blanks(chart_.sidereal_time_text)),
         LIGHT_RED},
        {house_system_text(chart_), LIGHT_CYAN},
        {planetary_day_and_hour_text(chart_), LIGHT_GREEN},
    };
    for (const auto& [line, colour] : lines) {
      const TextInk ink = fonts_.ink(TextRole::kHeader, 1, line, width);
      add_line(PageItemKind::kHeader, TextRole::kHeader, line, kMargin, top, colour, width);
      top += std::max(ink.line_height * std::round((ink.y + ink.height) / ink.line_height), ink.line_height);
    }
    return top;
  }

  // The aspect grid: a staircase of cells, each point's symbol on the diagonal and in each cell
  // below it the aspect the two points make with its orb; the key in the room to its right.
  void grid(double top) {
    const double left = (page_.width - kGridPoints * kGridCell) / 2;
    const double c = kGridCell;
    for (int k = 0; k <= kGridPoints; ++k) {
      const double y = top + k * c;
      page_.lines.push_back({left, y, left + std::min(k + 1, kGridPoints) * c, y, 0.4, LIGHT_BLUE});
      const double x = left + k * c;
      page_.lines.push_back({x, top + std::max(k - 1, 0) * c, x, top + kGridPoints * c, 0.4, LIGHT_BLUE});
    }
    for (int i = 0; i < kGridPoints; ++i) {
      const int p = i + 1;
      const double cy = top + (i + 0.5) * c;
      PageItem& diagonal = add(PageItemKind::kGridPoint, TextRole::kGridGlyph, p >= ASCENDANT_POINT ? 0.75 : 1,
                               point_symbol(p), left + (i + 0.5) * c, cy, LIGHT_GREEN);
      diagonal.point = p;
      for (int j = 0; j < i; ++j) {
        const int q = j + 1;
        const AspectFound found = find_aspect(
            chart_, p, q, folded_separation(chart_.point_longitude[p], chart_.point_longitude[q]));
        if (found.aspect == NO_ASPECT) continue;
        const double cx = left + (j + 0.5) * c;
        PageItem& symbol = aspect_item(PageItemKind::kGridAspect, found.aspect, cx, cy - 2.4);
        symbol.point = p;
        char orb[16];
        std::snprintf(orb, sizeof orb, "%.1f", found.shown_orb);
        // A wide orb (the options allow up to 180 degrees) is set smaller to fit its cell.
        const double room = c - 2 * kPad;
        const double wide = fonts_.ink(TextRole::kGridSmall, 1, orb).width;
        add(PageItemKind::kGridOrb, TextRole::kGridSmall, wide > room ? room / wide : 1, orb, cx, cy + 4.1,
            WHITE).point = p;
      }
    }
    // The key: each aspect's symbol, name and line.
    static constexpr std::array<const char*, 5> kNames = {"conjunction", "sextile", "square", "trine",
                                                          "opposition"};
    const double key_left = left + 8.5 * c;
    for (int a = CONJUNCTION; a <= OPPOSITION; ++a) {
      const double y = top + (a - CONJUNCTION + 0.5) * c;
      aspect_item(PageItemKind::kKey, a, key_left, y);
      const std::string name = kNames[static_cast<size_t>(a - CONJUNCTION)];
      const TextInk ink = fonts_.ink(TextRole::kGridSmall, 1, name);
      add(PageItemKind::kKey, TextRole::kGridSmall, 1, name, key_left + 8 + ink.width / 2, y, WHITE);
      const double x0 = key_left + 8 + 44;
      const double x1 = x0 + 18;
      if (a == CONJUNCTION) {
        // The conjunction's arc as the wheel draws it, a short arc of a wide circle.
        const double r = 40;
        const double half = degrees(9.0 / r);
        page_.arcs.push_back({(x0 + x1) / 2, y + r - 1.5, r, 90 - half, 90 + half, kLineWidth,
                              aspect_colour(a)});
      } else {
        page_.lines.push_back({x0, y, x1, y, kLineWidth, aspect_colour(a), aspect_style(a), a});
      }
    }
  }

  static LineStyle aspect_style(int aspect) {
    if (aspect == SEXTILE_ASPECT) return LineStyle::kDotted;
    return aspect == TRINE_ASPECT ? LineStyle::kDashed : LineStyle::kSolid;
  }

  PageItem& aspect_item(PageItemKind kind, int aspect, double x, double y) {
    const std::string symbol = aspect_symbol(aspect);
    PageItem& item = add(kind, TextRole::kGridGlyph, 1, symbol.empty() ? "□" : symbol, x, y,
                         aspect_colour(aspect));
    item.aspect = aspect;
    if (symbol.empty()) {
      // The sextile's star, as large as the square's ink is high.
      item.text.clear();
      item.sextile_star = true;
      item.ink = {0, 0, item.ink.height, item.ink.height, item.ink.line_height};
    }
    return item;
  }

  // ---- the wheel
  // The cusps' labels, measured before the wheel's size is settled: it must leave room for
  // them all round.
  void measure_cusp_labels() {
    for (int h = 1; h <= 12; ++h) {
      std::string text = degree_sign_minutes(cusp_of_house(chart_, h), false);
      if (h == 1) text = "Asc " + text;
      if (h == 10) text = "MC " + text;
      const TextInk ink = fonts_.ink(TextRole::kCuspLabel, 1, text);
      cusp_labels_[static_cast<size_t>(h)] = text;
      widest_label_ = std::max(widest_label_, ink.width);
      tallest_label_ = std::max(tallest_label_, ink.height);
    }
  }

  void wheel(double outer, double centre_y) {
    WheelRadii& w = page_.wheel;
    w.cx = page_.width / 2;
    w.cy = centre_y;
    w.outer = outer;
    w.houses = w.outer - kPointBand;
    w.aspects = w.houses - kHouseRing;

    page_.circles.push_back({w.cx, w.cy, w.aspects, kLineWidth, LIGHT_BLUE});
    page_.circles.push_back({w.cx, w.cy, w.houses, kLineWidth, LIGHT_RED});
    page_.circles.push_back({w.cx, w.cy, w.outer, 0.9, LIGHT_MAGENTA});
    for (int h = 1; h <= 12; ++h) {
      const double a = sector_start(h);
      const PageCorner from = on_wheel(w, w.aspects, a);
      const PageCorner to = on_wheel(w, w.outer, a);
      const bool axis = h == 1 || h == 4 || h == 7 || h == 10;
      page_.lines.push_back({from.x, from.y, to.x, to.y, axis ? 0.9 : kLineWidth, YELLOW});
      const PageCorner number = on_wheel(w, (w.aspects + w.houses) / 2, a + 15);
      add(PageItemKind::kHouseNumber, TextRole::kHouseNumber, 1, std::to_string(h), number.x, number.y,
          WHITE).point = h;
      const std::string& label = cusp_labels_[static_cast<size_t>(h)];
      const TextInk ink = fonts_.ink(TextRole::kCuspLabel, 1, label);
      const double reach = ink.width / 2 * std::fabs(std::cos(radians(a))) +
                           ink.height / 2 * std::fabs(std::sin(radians(a)));
      const PageCorner at = on_wheel(w, w.outer + kLabelGap + reach, a);
      add(PageItemKind::kCuspLabel, TextRole::kCuspLabel, 1, label, at.x, at.y, WHITE).point = h;
    }
    points();
    aspect_lines();
  }

  struct Placed {
    int point;
    double fraction;  // its share of the way through its house
    double longitude;
  };

  // The least angle (degrees) between two neighbouring points, and the least from a point to
  // its sector's spokes, at a scale; or nothing when the band is too shallow for the labels.
  struct Spacing {
    double between = 0, from_spoke = 0;
    double glyph_radius = 0;  // where the symbols' centres lie
    double label_outer = 0;   // where the labels' outer ends lie
    bool fits_band = false;
  };
  Spacing spacing_at(double scale) {
    const WheelRadii& w = page_.wheel;
    double half_diagonal = 0, longest = 0, half_thickness = 0;
    for (int p = SUN; p <= PART_OF_FORTUNE; ++p) {
      const TextInk g = fonts_.ink(TextRole::kPointGlyph, scale, point_symbol(p));
      half_diagonal = std::max(half_diagonal, std::hypot(g.width, g.height) / 2);
      const TextInk l = fonts_.ink(TextRole::kPointLabel, scale, point_label(p));
      longest = std::max(longest, l.width);
      half_thickness = std::max(half_thickness, l.height / 2);
    }
    Spacing s;
    s.glyph_radius = w.outer - kPad - half_diagonal;
    s.label_outer = s.glyph_radius - half_diagonal - kPad;
    const double inner = s.label_outer - longest;
    s.fits_band = inner >= w.houses + kPad;
    if (!s.fits_band) return s;
    const double glyph_between = 2 * std::asin((half_diagonal + kPad / 2) / s.glyph_radius);
    const double label_between = std::asin(std::min(1.0, (2 * half_thickness + kPad) / inner));
    s.between = degrees(std::max(glyph_between, label_between));
    s.from_spoke = degrees(std::max(std::asin((half_diagonal + kPad) / s.glyph_radius),
                                    std::asin(std::min(1.0, (half_thickness + kPad) / inner))));
    return s;
  }

  std::string point_label(int p) const {
    return degree_sign_minutes(chart_.point_longitude[p], chart_.retrograde_mark(p) == 'R');
  }

  // Spreads wanted angles (rising) apart by at least `gap`, within [lo, hi], each as near its
  // wish as the others let it: the mean of the spread pushed up from below and the one pushed
  // down from above, which both keep the gaps and the bounds.
  static std::vector<double> spread(const std::vector<double>& wanted, double gap, double lo, double hi) {
    const size_t n = wanted.size();
    std::vector<double> up(n), down(n), out(n);
    for (size_t i = 0; i < n; ++i) {
      up[i] = std::max(std::clamp(wanted[i], lo, hi), i == 0 ? lo : up[i - 1] + gap);
    }
    for (size_t k = n; k-- > 0;) {
      down[k] = std::min(std::clamp(wanted[k], lo, hi), k + 1 == n ? hi : down[k + 1] - gap);
    }
    // Pushed past the other bound, each pass is pulled back within it.
    for (size_t k = n; k-- > 0;) up[k] = std::min(up[k], k + 1 == n ? hi : up[k + 1] - gap);
    for (size_t i = 0; i < n; ++i) down[i] = std::max(down[i], i == 0 ? lo : down[i - 1] + gap);
    for (size_t i = 0; i < n; ++i) out[i] = (up[i] + down[i]) / 2;
    return out;
  }

  void points() {
    const WheelRadii& w = page_.wheel;
    std::array<std::vector<Placed>, 13> by_house{};
    for (int p = SUN; p <= PART_OF_FORTUNE; ++p) {
      const int h = page_house_of(chart_, p);
      const double a = wheel_angle_in_house(chart_, chart_.point_longitude[p], h);
      page_.house[p] = h;
      page_.true_angle[p] = a;
      by_house[static_cast<size_t>(h)].push_back({p, (a - sector_start(h)) / 30, chart_.point_longitude[p]});
    }
    page_.true_angle[ASCENDANT_POINT] = page_.shown_angle[ASCENDANT_POINT] = 180;
    page_.true_angle[MIDHEAVEN_POINT] = page_.shown_angle[MIDHEAVEN_POINT] = 90;
    for (auto& house : by_house) {
      std::stable_sort(house.begin(), house.end(),
                       [](const Placed& a, const Placed& b) { return a.fraction < b.fraction; });
    }
    // The largest scale at which every house takes its points.
    double scale = 1;
    Spacing s = spacing_at(scale);
    const auto fits = [&](const Spacing& sp) {
      if (!sp.fits_band) return false;
      for (const auto& house : by_house) {
        if (house.size() > 1 && (house.size() - 1) * sp.between > 30 - 2 * sp.from_spoke) return false;
      }
      return true;
    };
    while (!fits(s) && scale > 0.3) {
      scale -= 0.05;
      s = spacing_at(scale);
    }
    page_.point_scale = scale;
    for (int h = 1; h <= 12; ++h) {
      const auto& house = by_house[static_cast<size_t>(h)];
      if (house.empty()) continue;
      std::vector<double> wanted;
      for (const Placed& p : house) wanted.push_back(sector_start(h) + 30 * p.fraction);
      const std::vector<double> angles =
          spread(wanted, s.between, sector_start(h) + s.from_spoke, sector_start(h) + 30 - s.from_spoke);
      for (size_t i = 0; i < house.size(); ++i) place_point(house[i].point, angles[i], scale, s);
    }
    // Each point's place by its longitude: a tick outside the outer circle.
    for (int p = SUN; p <= PART_OF_FORTUNE; ++p) {
      const PageCorner a = on_wheel(w, w.outer, page_.true_angle[p]);
      const PageCorner b = on_wheel(w, w.outer + 3, page_.true_angle[p]);
      page_.lines.push_back({a.x, a.y, b.x, b.y, kLineWidth, LIGHT_GREEN});
    }
  }

  void place_point(int p, double angle, double scale, const Spacing& s) {
    const WheelRadii& w = page_.wheel;
    page_.shown_angle[p] = angle;
    const PageCorner g = on_wheel(w, s.glyph_radius, angle);
    add(PageItemKind::kPointGlyph, TextRole::kPointGlyph, scale, point_symbol(p), g.x, g.y, LIGHT_GREEN)
        .point = p;
    const std::string label = point_label(p);
    const TextInk ink = fonts_.ink(TextRole::kPointLabel, scale, label);
    const PageCorner l = on_wheel(w, s.label_outer - ink.width / 2, angle);
    // Along the ray: read outwards on the right half, inwards on the left, never upside down.
    const double c = std::cos(radians(angle));
    const bool left_half = c < -1e-9 || (std::fabs(c) <= 1e-9 && std::sin(radians(angle)) < 0);
    const double turn = -radians(angle) + (left_half ? PI : 0);
    add(PageItemKind::kPointLabel, TextRole::kPointLabel, scale, label, l.x, l.y, LIGHT_CYAN, turn).point = p;
  }

  void aspect_lines() {
    const WheelRadii& w = page_.wheel;
    struct Conjunction {
      double from, to;
    };
    std::vector<std::vector<Conjunction>> levels;
    for (int p = 1; p <= MIDHEAVEN_POINT; ++p) {
      page_.dots.push_back({on_wheel(w, w.aspects, page_.true_angle[p]).x,
                            on_wheel(w, w.aspects, page_.true_angle[p]).y, 1.1, LIGHT_GREEN});
      for (int q = p + 1; q <= MIDHEAVEN_POINT; ++q) {
        const AspectFound found = find_aspect(
            chart_, p, q, folded_separation(chart_.point_longitude[p], chart_.point_longitude[q]));
        if (found.aspect == NO_ASPECT) continue;
        double a = page_.true_angle[p];
        double b = page_.true_angle[q];
        if (found.aspect == CONJUNCTION) {
          // The short way round, as an arc inside the circle; arcs that would lie over one
          // another go on smaller circles.
          a = mod_360(a);
          b = mod_360(b);
          if (b < a) std::swap(a, b);
          if (b - a > 180) std::swap(a, b), b += 360;
          size_t level = 0;
          const auto overlaps = [&](const Conjunction& c) {
            for (double shift : {-360.0, 0.0, 360.0})
              if (a <= c.to + shift + 1 && c.from + shift <= b + 1) return true;
            return false;
          };
          while (level < levels.size() && std::any_of(levels[level].begin(), levels[level].end(), overlaps))
            ++level;
          if (level == levels.size()) levels.emplace_back();
          levels[level].push_back({a, b});
          page_.arcs.push_back({w.cx, w.cy, w.aspects - 3 - 2.2 * static_cast<double>(level), a, b,
                                kLineWidth, aspect_colour(CONJUNCTION)});
          continue;
        }
        const PageCorner from = on_wheel(w, w.aspects, a);
        const PageCorner to = on_wheel(w, w.aspects, b);
        page_.lines.push_back({from.x, from.y, to.x, to.y, kLineWidth, aspect_colour(found.aspect),
                               aspect_style(found.aspect), found.aspect});
      }
    }
  }

  const ChartState& chart_;
  const PageText& text_;
  PageFonts& fonts_;
  ChartPageLayout page_;
  std::array<std::string, 13> cusp_labels_{};
  double widest_label_ = 0, tallest_label_ = 0;
};

}  // namespace

std::vector<PageCorner> item_corners(const PageItem& item) {
  const double c = std::cos(item.angle), s = std::sin(item.angle);
  const double hw = item.ink.width / 2, hh = item.ink.height / 2;
  std::vector<PageCorner> corners;
  for (const auto& [dx, dy] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
    corners.push_back({item.x + dx * c - dy * s, item.y + dx * s + dy * c});
  return corners;
}

int page_house_of(const ChartState& chart, int point) {
  const int h = chart.point_house[point];
  if (h >= 1 && h <= 12) return h;
  const double longitude = mod_360(chart.point_longitude[point]);
  for (int house = 1; house <= 12; ++house) {
    const double from = mod_360(cusp_of_house(chart, house));
    const double span = mod_360(cusp_of_house(chart, house % 12 + 1) - from);
    if (mod_360(longitude - from) < span) return house;
  }
  return 1;
}

double wheel_angle_in_house(const ChartState& chart, double longitude, int house) {
  const double from = cusp_of_house(chart, house);
  const double span = mod_360(cusp_of_house(chart, house % 12 + 1) - from);
  double share = 0.5;
  if (span > 0) {
    const double into = mod_360(longitude - from);
    if (into <= span) {
      share = into / span;
    } else {
      // Outside the house's cusps (a placement with an allowance): at the nearer cusp.
      share = into - span < 360 - into ? 1 : 0;
    }
  }
  return sector_start(house) + 30 * share;
}

std::string point_symbol(int point) {
  static constexpr std::array<const char*, 16> kSymbols = {
      "", "☉", "☿", "♀", "♂", "♃", "♄", "♅", "♆", "♇", "☽", "☊", "☋", "⊗", "Asc", "MC"};
  return point >= 1 && point <= 15 ? kSymbols[static_cast<size_t>(point)] : "";
}

std::string sign_symbol(int sign) {
  static constexpr std::array<const char*, 13> kSymbols = {
      "", "♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
  return sign >= 1 && sign <= 12 ? kSymbols[static_cast<size_t>(sign)] : "";
}

std::string aspect_symbol(int aspect) {
  switch (aspect) {
    case CONJUNCTION: return "☌";
    case SQUARE_ASPECT: return "□";
    case TRINE_ASPECT: return "△";
    case OPPOSITION: return "☍";
    default: return "";
  }
}

std::string degree_sign_minutes(double longitude, bool retrograde) {
  const SignPosition s = split_longitude(longitude);
  char text[64];
  std::snprintf(text, sizeof text, "%d°%s%02d′%s", s.degree, sign_symbol(s.sign).c_str(), s.minute,
                retrograde ? " ℞" : "");
  return text;
}

ChartPageLayout lay_out_chart_page(const ChartState& chart, const PagePaper& paper,
                                   const PageText& text, PageFonts& fonts) {
  return Builder(chart, paper, text, fonts).build();
}

}  // namespace zenqaro
