/*
 * Prints the chart data in two lines and works out the local mean time on the way. local_mean_time
 * turns the typed clock time into decimal hours on a 24-hour clock, then corrects it for the
 * distance from the zone's meridian. write_chart_header returns that result so its caller need not
 * compute it again.
 */
#include "report/chart_header.h"

#include <cmath>

#include "control/basic_math.h"

namespace zenqaro {

LocalMeanTime local_mean_time(const ChartState& chart) {
  double clock = chart.local_time;
  // Adding 12 has to come before the test for hour 12 or 24: 12.30 P.M. becomes 24.30 and then
  // 12.30, while 12.30 A.M. becomes 0.30.
  if (chart.local_meridiem == "P.M.") clock += 12;
  // 12.30 A.M. is half past midnight; 12.30 P.M. half past noon.
  if (INT(clock) == 12 || INT(clock) == 24) clock -= 12;
  LocalMeanTime t{};
  t.clock_hours = hm_to_decimal(clock);
  double longitude = hm_to_decimal(chart.longitude_ddmm);
  if (chart.longitude_side == "EAST") longitude = -longitude;
  // Both terms count west as positive, and a degree is worth 4 minutes. Zone 5 at 74 West gives 75
  // - 74 = 1, so the mean time runs 4 minutes ahead of the clock.
  const double meridian_difference = chart.time_zone * 15 - longitude;
  double lmt = t.clock_hours + meridian_difference * 4 / 60;
  if (lmt < 0) lmt += 24;
  if (lmt >= 24) lmt -= 24;
  t.lmt_hm = decimal_to_hm(lmt);
  // Converted back from the printed form, so that later calculation agrees with the figure shown.
  t.lmt_hours = hm_to_decimal(t.lmt_hm);
  return t;
}

// Both limits belong to the tables: exactly 10 and exactly 55 return true.
bool inside_sun_tables(double latitude_degrees) {
  const double phi = std::fabs(latitude_degrees);
  return !(phi > 55 || phi < 10);
}

LocalMeanTime write_chart_header(Report& report) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  report.colour(LIGHT_CYAN);
  out.write(chart.date_text);
  out.tab(14);
  out.write_picture("##.##", chart.local_time);
  out.write(" " + chart.local_meridiem);
  out.tab(27);
  out.write("LONG. -  ");
  out.write_picture("###.##", chart.longitude_ddmm);
  out.write(" " + chart.longitude_side);
  out.tab(53);
  out.write("LATITUDE  -  ");
  out.write_picture("###.##", chart.latitude_ddmm);
  out.write_line(" " + chart.latitude_side);

  if (report.monochrome()) report.colour(LIGHT_GREY);
  const LocalMeanTime lmt = local_mean_time(chart);
  out.write("G.M.T. =     ");
  out.write_picture("##.##", chart.gmt_time);
  out.write(" " + chart.gmt_meridiem);
  out.tab(27);
  out.write("LMT =     ");
  out.write_picture("##.##", lmt.lmt_hm);
  out.tab(53);
  if (!inside_sun_tables(chart.latitude_degrees)) out.write_line("");
  return lmt;
}

}  // namespace zenqaro
