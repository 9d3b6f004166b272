/*
 * Collects the warnings that apply to a chart and prints them in red. The tests live apart from
 * the writing, so the list can be had without a report. The returned views point at string
 * literals and stay valid after the call.
 */
#include "report/considerations.h"

#include "report/essential_dignities.h"

namespace zenqaro {

namespace {

bool in_via_combusta(double longitude) { return longitude >= 195 && longitude < 225; }

}  // namespace

std::vector<std::string_view> considerations(const ChartState& chart) {
  std::vector<std::string_view> lines;
  // Cusp slots are offset from house numbers: slot 4 holds the ascendant, and slot 10, six further
  // on, the 7th cusp.
  const double ascendant_degree = degree_in_sign(chart.house_cusp[4]);
  const int saturn_house = chart.point_house_orb[SATURN];
  const double seventh_cusp = chart.house_cusp[10];
  const double moon = chart.point_longitude[MOON];
  // Early covers the first three degrees of a sign and late the last three, so 2.9 is early and
  // 3.0 is neither.
  if (ascendant_degree >= 0 && ascendant_degree < 3) lines.push_back("ASCENDANT is early.");
  if (ascendant_degree >= 27 && ascendant_degree < 30) lines.push_back("ASCENDANT is late.");
  if (saturn_house == 1) lines.push_back("SATURN is in the 1st house.");
  if (saturn_house == 7) lines.push_back("SATURN is in the 7th house.");
  // Capricorn or Aquarius on the cusp of the 7th house.
  if (seventh_cusp >= 270 && seventh_cusp < 330)
    lines.push_back("SATURN is the ruler of the 7th house.");
  if (degree_in_sign(moon) >= 27) lines.push_back("MOON is in later degree.");
  if (in_via_combusta(moon)) lines.push_back("MOON is in Via Combusta.");
  if (in_via_combusta(chart.point_longitude[ASCENDANT_POINT]))
    lines.push_back("ASCENDANT is in Via Combusta.");
  return lines;
}

// Both empty lines are written even when no warning holds.
void write_considerations(Report& report) {
  report.colour(LIGHT_RED);
  report.out.end_line();
  for (std::string_view line : considerations(report.chart)) report.out.write_line(line);
  report.out.end_line();
}

}  // namespace zenqaro
