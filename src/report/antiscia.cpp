// The antiscia table and the points standing on another point's antiscion or contrantiscion.
#include "report/antiscia.h"

#include <array>
#include <cmath>
#include <string_view>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

constexpr std::string_view kNoAntiscions = "No significant antiscions";

// Points 1..15 without the south node, which mirrors the north node.
bool takes_part(int p) { return p != SOUTH_NODE; }

struct Mirrors {
  Slots<double, kPointSlots> antiscion{};
  Slots<double, kPointSlots> contrantiscion{};
};

Mirrors mirror_points(const ChartState& chart) {
  Mirrors m;
  for (int p = SUN; p <= MIDHEAVEN_POINT; ++p) {
    m.antiscion[p] = antiscion(chart.point_longitude[p]);
    m.contrantiscion[p] = contrantiscion(chart.point_longitude[p]);
  }
  return m;
}

void write_table(Report& report, const Mirrors& m) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;

  report.colour(LIGHT_CYAN);
  out.write("Planet name");
  report.next_print_zone();
  out.write("  Degree");
  report.next_print_zone();
  out.write("Antiscion");
  out.write("   Contrantiscion");
  out.end_line();

  for (int p = SUN; p <= MIDHEAVEN_POINT; ++p) {
    if (!takes_part(p)) continue;
    report.colour(LIGHT_GREEN);
    out.write(chart.point_name(p));
    report.next_print_zone();
    report.colour(YELLOW);
    report.write_position(chart.point_longitude[p]);
    report.next_print_zone();
    report.colour(LIGHT_MAGENTA);
    report.write_position(m.antiscion[p]);
    report.next_print_zone();
    report.colour(WHITE);
    report.write_position(m.contrantiscion[p]);
    out.end_line();
  }
  out.end_line();
}

// Every pair i < j whose longitude of i stands within a degree of the mirror point of j.
void write_conjunctions(Report& report, const Slots<double, kPointSlots>& mirror,
                        std::string_view relation) {
  const ChartState& chart = report.chart;
  for (int i = SUN; i <= MIDHEAVEN_POINT; ++i) {
    if (!takes_part(i)) continue;
    for (int j = i + 1; j <= MIDHEAVEN_POINT; ++j) {
      if (!takes_part(j)) continue;
      if (folded_separation(chart.point_longitude[i], mirror[j]) > 1) continue;
      report.out.write(chart.point_name(i));
      report.out.write(relation);
      report.out.write(chart.point_name(j));
      report.out.end_line();
    }
  }
}

}  // namespace

int mirror_sign(int sign) {
  // 1..6 mirror within Aries..Virgo, 7..12 within Libra..Pisces.
  return sign <= 6 ? 7 - sign : 19 - sign;
}

double antiscion(double longitude) {
  const int s = split_longitude(longitude).sign;
  double w = longitude;
  while (w >= 30) w -= 30;
  double a = (mirror_sign(s) - 1) * 30 + (30 - w);
  // 0 Libra mirrors to 0 Aries: the sum reaches 360 there and is written as 0.
  if (a >= 360) a -= 360;
  return a;
}

double contrantiscion(double longitude) {
  double c = antiscion(longitude) + 180;
  if (c >= 360) c -= 360;
  return c;
}

void write_antiscia(Report& report) {
  const Mirrors m = mirror_points(report.chart);
  write_table(report, m);
  report.colour(LIGHT_CYAN);

  // On the console a placeholder line that the first conjunction line overwrites; printer and
  // file never receive it.
  if (report.route.to_screen()) {
    TextScreen& screen = report.screen;
    const int row = screen.cursor_row();
    screen.write(kNoAntiscions);
    screen.locate(row, 1);
  }

  write_conjunctions(report, m.antiscion, " conjunct antiscion of ");
  report.colour(LIGHT_RED);
  write_conjunctions(report, m.contrantiscion, " conjunct contrantiscion of ");
  report.pause();
}

}  // namespace zenqaro
