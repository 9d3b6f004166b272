// The critical-degree line: the Sun, the planets and the Moon standing in a critical degree.
#include "report/critical_degrees.h"

#include <array>
#include <cmath>
#include <string>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

struct Window {
  double low;
  double high;
};

// The windows around k * 90/7 for k = 1..6, both ends included. The bounds of the first five
// are single-precision constants; the last pair has eight digits and is held in double
// precision. The window at 0 (and its upper half just below 90) is tested on its own.
constexpr std::array<Window, 6> kWindows{{
    {sp(12.357), sp(13.357)},
    {sp(25.214), sp(26.214)},
    {sp(38.071), sp(39.071)},
    {sp(50.92857), sp(51.92857)},
    {sp(63.7857), sp(64.7857)},
    {76.642857, 77.642857},
}};


}  // namespace

double quarter_position(double longitude) {
  double x = longitude;
  while (x >= 90) x -= 90;
  return x;
}

bool in_critical_degree(double longitude) {
  const double x = quarter_position(longitude);
  if ((x >= 0 && x <= 0.5) || (x >= 89.5 && x < 90)) return true;
  for (const Window& w : kWindows)
    if (x >= w.low && x <= w.high) return true;
  return false;
}

void write_critical_degrees(Report& report) {
  const ChartState& chart = report.chart;
  TextScreen& screen = report.screen;
  OutputChannel& out = report.out;

  screen.set_window(1, TextScreen::kRows);
  if (!report.route.to_disk()) screen.clear_screen();

  report.colour(LIGHT_RED);
  // Printer and file: cancel condensed print and set the printer's pitch on the heading's line.
  if (report.on_paper()) out.write(printer_setup_bytes(chart));
  if (report.monochrome()) report.colour(LIGHT_GREY);

  out.write("In Critical Degrees:  ");
  for (int p = SUN; p <= MOON; ++p) {
    if (!in_critical_degree(chart.point_longitude[p])) continue;
    out.write(chart.point_label[p]);
    out.write(" ");
  }
  out.end_line();
  out.end_line();
}

}  // namespace zenqaro
