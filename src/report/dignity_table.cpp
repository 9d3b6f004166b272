#include "report/dignity_table.h"

#include <array>

#include "report/essential_dignities.h"
#include "report/fortune_score.h"
#include "report/motion_cells.h"

namespace zenqaro {

namespace {

// Dignity points of the table's columns.
constexpr int kSignPoints = 5;
constexpr int kExaltationPoints = 4;
constexpr int kTriplicityPoints = 3;
constexpr int kTermPoints = 2;
constexpr int kFacePoints = 1;

// The rows of the table, in the order they are written.
constexpr std::array<int, 8> kRows{SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN,
                                   PART_OF_FORTUNE};

// Writes the name of ruler k in the row of point x. When k is the row's own planet the planet
// holds this dignity: the name is highlighted (marked "*" on paper), the planet is not
// peregrine, and it gains the column's points. The colour of the name stays set afterwards.
void mark_ruler(Report& report, int x, int k, int points) {
  const ChartState& chart = report.chart;
  const bool own = x == k;
  report.colour(LIGHT_CYAN);
  if (own) report.tally.mark_dignity(k);
  report.write_ruler(chart.point_label[k], own, own ? YELLOW : LIGHT_CYAN);
  if (own) report.score(x, points);
}

void write_heading(Report& report) {
  OutputChannel& out = report.out;
  const auto columns = [&](const std::array<const char*, 8>& cells) {
    for (size_t c = 0; c < 7; ++c) {
      out.write(cells[c]);
      out.tab(11 + 10 * static_cast<int>(c));
    }
    // On paper the last column moves on to make room for the daily motion.
    if (report.on_paper()) out.tab(81);
    out.write_line(cells[7]);
  };
  report.colour(WHITE);
  columns({"Planet", "Sign", "Exlt.", "Trip.", "Term", "Face", "Speed", "Pos to Sun"});
  report.colour(LIGHT_RED);
  columns({"------", "----", "-----", "-----", "----", "----", "-----", "----------"});
}

// Term points of the Part of Fortune: a benefic's term helps it, a malefic's harms it.
int fortune_term_points(int ruler) {
  if (ruler == JUPITER || ruler == VENUS) return 2;
  if (ruler == MARS || ruler == SATURN) return -2;
  return 0;
}

void write_row(Report& report, int x, bool day_chart, double& fortune_score) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  const double longitude = chart.point_longitude[x];
  const int sign = sign_number(longitude);

  report.colour(report.monochrome() ? LIGHT_GREY : LIGHT_BLUE);
  out.write(chart.point_label[x]);
  out.tab(11);
  mark_ruler(report, x, sign_ruler(sign), kSignPoints);
  out.tab(21);
  if (const int exalted = exaltation_ruler(sign); exalted != 0)
    mark_ruler(report, x, exalted, kExaltationPoints);
  else
    out.write("  ---");
  out.tab(31);
  mark_ruler(report, x, triplicity_ruler(sign, day_chart), kTriplicityPoints);
  out.tab(41);
  report.score(x, house_points(chart.point_house_orb[x]));
  const int term = term_ruler(longitude);
  mark_ruler(report, x, term, kTermPoints);
  if (x == PART_OF_FORTUNE) fortune_score += fortune_term_points(term);
  out.tab(51);
  mark_ruler(report, x, face_ruler(longitude), kFacePoints);
  out.tab(61);
  report.colour(LIGHT_CYAN);
  if (x == PART_OF_FORTUNE)
    write_fortune_score(report, fortune_score);
  else
    write_motion_cells(report, x);
  report.colour(LIGHT_CYAN);
}

}  // namespace

bool is_day_chart(const ChartState& chart) { return chart.point_house[SUN] >= 7; }

int house_points(int house, int sixth_or_eighth) {
  switch (house) {
    case 1: case 10: return 5;
    case 4: case 7: case 11: return 4;
    case 2: case 5: return 3;
    case 9: return 2;
    case 3: return 1;
    case 12: return -5;
    case 6: case 8: return sixth_or_eighth;
    default: return 0;
  }
}

void write_dignity_table(Report& report) {
  const ChartState& chart = report.chart;
  report.tally.clear_dignities();
  report.colour(WHITE);
  double fortune_score = 0;
  write_heading(report);
  const bool day_chart = is_day_chart(chart);
  for (int x : kRows) write_row(report, x, day_chart, fortune_score);
}

}  // namespace zenqaro
