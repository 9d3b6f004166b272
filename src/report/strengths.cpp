/*
 * Writes the accumulated strength points of seven planets and, on paper, a grid of the chart's
 * points by degree within their sign. The scores are read from the report's tally, so the sections
 * that add points must have run first. The grid is built in memory as fixed-width rows, because a
 * later point may fall in an earlier column, and is then sent row by row to the channel.
 */
#include "report/strengths.h"

#include <string_view>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

// 30 degrees of 4 columns each; the heading in write_grid uses the same 4 columns per degree, so
// these widths must change together.
constexpr size_t kRowWidth = 120;
constexpr size_t kRowsPerBand = 5;
constexpr size_t kCellWidth = 4;

// The grid's own sign table: as the sign names, but Capricorn reads CPR.
constexpr std::string_view kGridSigns = "ARITAUGEMCANLEOVIRLIBSCOSAGCPRAQUPIS";

std::string two_digits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? " " + s : s;
}

std::string point_code(const ChartState& chart, int p) {
  if (p == PART_OF_FORTUNE) return "PF";
  return chart.point_label[p].substr(0, 2);
}

// Two letters of each three-letter entry: sign 4 starts at offset 9 and gives CA, sign 10 at
// offset 27 gives CP, so the two stay distinct.
std::string sign_code(int sign) {
  if (sign < 1 || sign > 12) return "  ";
  return std::string(kGridSigns.substr(static_cast<size_t>(sign - 1) * 3, 2));
}

bool on_grid(const ChartState& chart, int p) {
  if (p == SOUTH_NODE) return false;
  if (p == URANUS || p == NEPTUNE || p == PLUTO) return chart.option(21) == 1;
  return true;
}

void put(std::string& row, size_t at, const std::string& text) {
  row.replace(at, text.size(), text);
}

}  // namespace

std::vector<std::string> strengths_grid_rows(const ChartState& chart, const DegreeOrder& order) {
  std::vector<std::string> rows;
  for (const DegreeEntry& entry : order) {
    const int p = entry.point;
    if (!on_grid(chart, p)) continue;
    const SignPosition pos = split_longitude(chart.point_longitude[p]);
    // The degree becomes a column index, so a value outside 0 to 29 must not get past here.
    if (pos.degree < 0 || pos.degree > 29) continue;
    const size_t cell = static_cast<size_t>(pos.degree) * kCellWidth;
    // The first band whose cell is still free; a new band when all are taken.
    size_t band = 0;
    while (band * kRowsPerBand < rows.size() && rows[band * kRowsPerBand][cell] != ' ') ++band;
    // A cell counts as taken when the first character of its name row is not blank. With two
    // points at degree 7, both at column 28, the first takes rows 0 to 4 and the second adds rows
    // 5 to 9.
    if (band * kRowsPerBand == rows.size())
      rows.insert(rows.end(), kRowsPerBand, std::string(kRowWidth, ' '));
    // Taken only after the insertion, which may move the rows in memory.
    std::string* r = &rows[band * kRowsPerBand];
    put(r[0], cell, point_code(chart, p));
    put(r[1], cell, two_digits(pos.degree));
    put(r[2], cell, sign_code(pos.sign));
    put(r[3], cell, two_digits(pos.minute));
    r[4][cell + 1] = chart.retrograde_mark(p);
  }
  return rows;
}

namespace {


void write_grid(Report& report, const DegreeOrder& order) {
  OutputChannel& out = report.out;
  out.end_line();
  out.write(std::string{report.chart.option_byte(18), report.chart.option_byte(19)});
  out.end_line();
  std::string heading;
  for (int d = 0; d < 30; ++d) heading += (d < 10 ? "0" : "") + std::to_string(d) + "  ";
  out.write_line(heading);
  for (const std::string& row : strengths_grid_rows(report.chart, order)) out.write_line(row);
  report.write_page_eject();
}

}  // namespace

void write_strengths(Report& report, const DegreeOrder& order) {
  const int title_colour = report.monochrome() ? LIGHT_GREY : LIGHT_BLUE;
  report.colour(title_colour);
  report.out.write_line("Planets' Strengths:");
  report.colour(LIGHT_CYAN);
  for (int p : {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, MOON}) {
    report.out.write(report.chart.point_label[p] + ": ");
    report.out.write_number(report.tally.points(p));
    report.next_print_zone();
  }
  report.colour(title_colour);
  if (!report.on_paper()) return;
  write_grid(report, order);
}

}  // namespace zenqaro
