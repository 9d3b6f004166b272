/*
 * Writes the positional block from values already in the chart state, and computes only the six
 * Arabic parts itself. arabic_parts forms each sum and arabic_part_in_range folds it back into the
 * circle before write_parts prints it. Cusps and parts share a layout of three columns, spaced by
 * the route's column step.
 */
#include "report/cusps_and_parts.h"

#include <string>

namespace zenqaro {

// Expects a sum a - b + c of longitudes in 0..360, which lies between -360 and 720. So 350 - 10 +
// 300 = 640 becomes 280, and 10 - 350 + 5 = -335 becomes 25.
double arabic_part_in_range(double sum) {
  double v = sum;
  if (v > 360) v -= 360;
  if (v < 0) v += 360;
  if (v < 0) v += 360;
  // 360 itself (also a tiny negative sum that rounds to 360 when 360 is added) is 0 Aries,
  // not a thirteenth sign.
  if (v >= 360) v -= 360;
  return v;
}

// The order must match kLabels in write_parts, which pairs the two by index. The fifth part alone
// does not add the ascendant: it subtracts the first cusp and adds Mars.
std::array<double, 6> arabic_parts(const ChartState& c) {
  const auto& l = c.point_longitude;
  const double asc = c.ascendant;
  return {
      arabic_part_in_range(l[MARS] - l[SATURN] + asc),
      arabic_part_in_range(c.house_cusp[11] - l[MOON] + asc),
      arabic_part_in_range(c.house_cusp[10] - l[VENUS] + asc),
      arabic_part_in_range(l[SATURN] - l[SUN] + asc),
      arabic_part_in_range(l[SATURN] - c.house_cusp[1] + l[MARS]),
      arabic_part_in_range(l[SUN] - l[MOON] + asc),
  };
}

namespace {

int step(const Report& r) { return r.route.column_step(); }

void write_house_cusps(Report& r) {
  r.colour(YELLOW);
  r.out.end_line();
  r.out.write("House cusps - ");
  switch (r.chart.house_system) {
    case HouseSystem::kRegiomontanus: r.out.write_line("Regiomontanus"); break;
    case HouseSystem::kPlacidus: r.out.write_line("Placidus"); break;
    case HouseSystem::kKoch: r.out.write_line("Koch"); break;
    case HouseSystem::kNone: break;
  }
  int k = 0;
  for (int j = 1; j <= 12; ++j) {
    r.out.tab(k * step(r) + 1);
    r.out.write(r.chart.house_name(j));
    r.out.write(" HOUSE =  ");
    r.write_position(r.chart.house_cusp[j]);
    // Twelve cusps fill four lines exactly, so the last one is already ended here and the two
    // calls after the loop give empty lines.
    if (++k == 3) {
      r.out.end_line();
      k = 0;
    }
  }
  r.out.end_line();
  r.out.end_line();
}

void write_positions(Report& r) {
  const ChartState& c = r.chart;
  // The Moon, point 10, is listed second, so this order is not that of the point numbers.
  for (int p : {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO,
                NORTH_NODE, PART_OF_FORTUNE}) {
    r.write_position(c.point_longitude[p]);
    r.out.write("   ");
    r.out.write(c.point_name(p));
    r.out.write(std::string(1, c.retrograde_mark(p)));
    r.out.write("       (");
    r.out.write(c.house_text_orb_slot(p));
    r.out.write_line(")");
  }
}

void write_nodes(Report& r) {
  r.pause();
  r.colour(LIGHT_CYAN);
  r.write_position(r.chart.mean_node);
  r.out.write_line("   MEAN NORTH NODE");
  r.write_position(r.chart.true_node);
  r.out.write_line("   TRUE NORTH NODE");
  // write_parts makes no colour call of its own, so this one comes before the parts as well.
  r.colour(LIGHT_GREEN);
  r.out.end_line();
}

void write_parts(Report& r) {
  static constexpr const char* kLabels[] = {"  P of ILLNESS",   "  P/DEATH-trad.",
                                            "  P of MARRIAGE",  "  P of FATALITY",
                                            "  Point of DEATH", "  P.F. - night"};
  const auto parts = arabic_parts(r.chart);
  for (int i = 0; i < 6; ++i) {
    // Index 4 has place 1 and starts at column step + 1 of the second line.
    const int place = i % 3;
    if (place > 0) r.out.tab(place * step(r) + 1);
    r.write_position(parts[i]);
    r.out.write(kLabels[i]);
    if (i == 2) r.out.end_line();
  }
}

}  // namespace

void write_cusps_and_parts(Report& report) {
  write_house_cusps(report);
  write_positions(report);
  write_nodes(report);
  write_parts(report);
}

}  // namespace zenqaro
