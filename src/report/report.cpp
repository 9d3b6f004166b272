/*
 * Small output steps of a report, all going through its one output channel, with paper and screen
 * told apart where a key wait or a marker depends on it.
 */
#include "report/report.h"

#include "control/basic_math.h"

namespace zenqaro {

// Degrees, negative before 1990; the year 2000 gives 10 * 50.23 / 3600, about 0.14.
double precession_since_1990(double year) { return (year - 1990) * sp(50.23) / 3600; }

std::string printer_setup_bytes(const ChartState& chart) {
  std::string bytes;
  bytes += chart.option_byte(18);
  bytes += static_cast<char>(27);
  bytes += chart.option_byte(20);
  return bytes;
}

void Report::pause() {
  if (on_paper()) return;
  keys.wait_for_key();
}

void Report::write_ruler(std::string_view name, bool own, int normal_colour) {
  if (own) colour(YELLOW);
  out.write(name);
  if (own && on_paper()) out.write("*");
  colour(normal_colour);
}

void Report::write_position(double w) {
  const SignPosition p = split_longitude(w);
  out.write_picture("##", p.degree);
  out.write(" ");
  out.write(chart.sign_name(p.sign));
  out.write(" ");
  out.write_picture("##", p.minute);
}

void Report::next_print_zone() {
  const int c = out.column();
  // Zones start at columns 1, 15, 29 and so on: column 20 gives 29, and column 15 itself moves on
  // to 29. A zone that would not fit whole starts a new line instead.
  const int next = ((c - 1) / 14 + 1) * 14 + 1;
  if (next + 14 > line_width() + 1) {
    out.end_line();
  } else {
    out.tab(next);
  }
}

void Report::write_page_eject() {
  out.write(std::string(1, chart.option_byte(17)));
  out.end_line();
}

}  // namespace zenqaro
