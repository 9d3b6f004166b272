#include "report/receptions.h"

#include <array>
#include <string>
#include <utility>

#include "report/essential_dignities.h"

namespace zenqaro {

namespace {

// The planets of the peregrine and reception lists, in their order.
constexpr std::array<int, 7> kListOrder{SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, MOON};
// The order of the detriment and fall lists.
constexpr std::array<int, 7> kDebilityOrder{SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN};

bool between(double longitude, double from, double to) {
  return longitude >= from && longitude < to;
}

bool rules_sign(int planet, int sign) {
  switch (planet) {
    case SUN: return sign == 5;
    case MERCURY: return sign == 3 || sign == 6;
    case VENUS: return sign == 2 || sign == 7;
    case MARS: return sign == 1 || sign == 8;
    case JUPITER: return sign == 9 || sign == 12;
    case SATURN: return sign == 10 || sign == 11;
    default: return false;  // the Moon's pairs are found from the other planet's side
  }
}

int exaltation_sign(int planet) {
  switch (planet) {
    case SUN: return 1;
    case MERCURY: return 6;
    case VENUS: return 12;
    case MARS: return 10;
    case JUPITER: return 4;
    case SATURN: return 7;
    default: return 0;
  }
}

struct Context {
  Report& report;
  const ChartState& chart;
  double longitude(int p) const { return chart.point_longitude[p]; }
  const std::string& label(int p) const { return chart.point_label[p]; }
  void add(int p, double points) const { report.score(p, points); }
};

// The reception test of the lines below, for one pair: from the side of the lower point number
// Y, the ruler of Y's place is the other planet R, and R stands in a place that Y rules.
template <typename RulerOf, typename Receives>
bool receives_each_other(int y, double ly, int r, double lr, RulerOf ruler_of, Receives receives) {
  return ruler_of(sign_number(ly)) == r && receives(y, sign_number(lr));
}

template <typename Holds>
void write_list(const Context& c, const char* heading, Holds holds, double points) {
  c.report.out.write(heading);
  for (int p : kDebilityOrder) {
    if (!holds(p, c.longitude(p))) continue;
    c.report.out.write(c.label(p) + " ");
    c.add(p, points);
  }
}

// One reception line: each planet Y with the ruler R of its place, written once from the side
// of the lower point number when R stands in a place that Y rules.
template <typename RulerOf, typename Receives>
void write_receptions(const Context& c, const char* heading, RulerOf ruler_of,
                      Receives receives, double points) {
  OutputChannel& out = c.report.out;
  bool receptions_printed = false;
  for (int y : kListOrder) {
    const int r = ruler_of(sign_number(c.longitude(y)));
    if (r == 0) continue;
    bool pair_printed = false;
    if (y < r && receives_each_other(y, c.longitude(y), r, c.longitude(r), ruler_of, receives)) {
      if (!receptions_printed) {
        receptions_printed = true;
        out.write(heading);
      }
      out.write(c.label(y) + "-" + c.label(r));
      c.add(r, points);
      c.add(y, points);
      pair_printed = true;
    }
    if (pair_printed) out.write("   ");
  }
  if (receptions_printed) out.end_line();
}

}  // namespace

bool in_detriment(int planet, double longitude) {
  switch (planet) {
    case SUN: return between(longitude, 300, 330);
    case MOON: return between(longitude, 270, 300);
    case MERCURY: return between(longitude, 240, 270) || between(longitude, 330, 360);
    case VENUS: return between(longitude, 0, 30) || between(longitude, 210, 240);
    case MARS: return between(longitude, 30, 60) || between(longitude, 180, 210);
    case JUPITER: return between(longitude, 60, 90) || between(longitude, 150, 180);
    case SATURN: return between(longitude, 90, 150);
    default: return false;
  }
}

bool in_fall(int planet, double longitude) {
  switch (planet) {
    case SUN: return between(longitude, 180, 210);
    case MOON: return between(longitude, 210, 240);
    case MERCURY: return between(longitude, 330, 360);
    case VENUS: return between(longitude, 150, 180);
    case MARS: return between(longitude, 90, 120);
    case JUPITER: return between(longitude, 270, 300);
    case SATURN: return between(longitude, 0, 30);
    default: return false;
  }
}

bool in_mutual_reception(int a, double la, int b, double lb) {
  if (a > b) {
    std::swap(a, b);
    std::swap(la, lb);
  }
  const auto by_exaltation = [](int y, int t) { return t == exaltation_sign(y); };
  return receives_each_other(a, la, b, lb, sign_ruler, rules_sign) ||
         receives_each_other(a, la, b, lb, exaltation_ruler, by_exaltation);
}

void write_debilities_and_receptions(Report& report) {
  const Context c{report, report.chart};
  OutputChannel& out = report.out;
  report.colour(WHITE);
  out.end_line();
  out.write("Peregrine - ");
  for (int p : kListOrder) {
    if (report.tally.has_dignity(p)) continue;
    out.write(c.label(p) + " ");
    c.add(p, -5);
  }
  report.colour(LIGHT_GREEN);
  out.end_line();
  write_list(c, "Detriment - ", in_detriment, -5);
  out.end_line();
  write_list(c, "Fall - ", in_fall, -4);
  out.end_line();
  write_receptions(c, "Mutual Reception (by sign) - ", sign_ruler, rules_sign, 5);
  write_receptions(
      c, "Mutual Reception (by exaltation) - ", exaltation_ruler,
      [](int y, int t) { return t == exaltation_sign(y); }, 4);
}

}  // namespace zenqaro
