/*
 * Totals the Part of Fortune's points and writes them at the end of its row in the dignity table.
 * fortune_points only reads the chart, while write_fortune_score adds its result to the term
 * points, stores the total in the tally and prints it. The tests are independent, so several can
 * add to or take from one total.
 */
#include "report/fortune_score.h"

#include "control/basic_math.h"
#include "report/dignity_table.h"
#include "report/essential_dignities.h"

namespace zenqaro {

namespace {

int sign_points(int sign) {
  switch (sign) {
    case 2: case 12: return 5;
    case 4: case 5: case 7: case 9: return 4;
    case 3: return 3;
    case 6: return 2;
    default: return -5;  // Aries, Scorpio, Capricorn, Aquarius
  }
}

// Both ends count, so a separation of exactly 8 from the Sun is still combust.
bool within(double low, double x, double high) { return low <= x && x <= high; }

}  // namespace

double fortune_points(const ChartState& chart, double precession_correction) {
  const double part = chart.point_longitude[PART_OF_FORTUNE];
  const auto sep = [&](int p) { return folded_separation(chart.point_longitude[p], part); };
  const double pc = precession_correction;
  const double algol_orb = chart.option(23);
  // A Part at 40 degrees is in sign 2 and starts with 5; in the 8th house it then loses 4, leaving
  // 1.
  double points = sign_points(sign_number(part));
  points += house_points(chart.point_house_orb[PART_OF_FORTUNE], kFortuneInSixthOrEighth);

  // The stars' places of 1990 moved on by the precession since; Algol's window is summed as
  // the star, the precession, then the orb.
  if (within((sp(56.03) + pc) - algol_orb, part, (sp(56.03) + pc) + algol_orb)) points -= 4;
  // Combust, but not within 17 minutes of the Sun.
  if (within(0.28333333, sep(SUN), 8)) points -= 5;
  if (sep(SOUTH_NODE) <= sp(1.01)) points -= 3;
  if (sep(MARS) <= sp(3.75)) points -= 5;
  if (sep(SATURN) <= 5) points -= 5;
  // The windows keep the conjunction's orb around the exact angle: 176.25 to 183.75 is 180 with
  // 3.75 either way.
  if (within(sp(176.25), sep(MARS), sp(183.75))) points -= 4;
  if (within(175, sep(SATURN), 185)) points -= 4;
  if (within(sp(86.25), sep(MARS), sp(93.75))) points -= 3;
  if (within(85, sep(SATURN), 95)) points -= 3;
  // Above 8 and up to 17 degrees from the Sun there is neither penalty nor bonus.
  if (sep(SUN) > 17) points += 5;
  if (sep(NORTH_NODE) <= sp(1.01)) points += 3;
  if (sep(VENUS) <= 4) points += 5;
  if (sep(JUPITER) <= 6) points += 5;
  if (within(116, sep(VENUS), 124)) points += 4;
  if (within(114, sep(JUPITER), 126)) points += 4;
  if (within(56, sep(VENUS), 64)) points += 2;
  if (within(54, sep(JUPITER), 66)) points += 2;
  if (within(sp(148.7) + pc, part, sp(150.7) + pc)) points += 6;  // Regulus
  if (within(sp(202.7) + pc, part, sp(204.7) + pc)) points += 5;  // Spica
  return points;
}

// The score must arrive with the term points already in it, since fortune_points leaves them out.
void write_fortune_score(Report& report, double score) {
  report.colour(LIGHT_GREEN);
  score += fortune_points(report.chart, report.precession_correction);
  report.tally.set_fortune_score(score);
  report.out.tab(73);
  if (report.on_paper()) report.out.tab(83);
  // Zero and positive totals keep the green set above.
  if (score < 0) report.colour(LIGHT_RED);
  report.out.write_number(score);
  report.out.end_line();
}

}  // namespace zenqaro
