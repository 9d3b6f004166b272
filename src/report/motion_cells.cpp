#include "report/motion_cells.h"

#include "control/basic_math.h"

namespace zenqaro {

namespace {

struct SpeedLimits {
  double average;  // "AVG." above this
  double fast;     // "FAST" from this
};

// Degrees per day: half a minute of arc either side of each planet's mean motion.
SpeedLimits speed_limits(int planet) {
  switch (planet) {
    case SUN: return {sp(0.975), 0.99166667};
    case MERCURY: return {sp(1.375), 1.39166667};
    case VENUS: return {1.19166667, 1.20833333};
    case MARS: return {0.50833333, sp(0.525)};
    case JUPITER: return {sp(0.075), sp(0.09166667)};
    case SATURN: return {sp(0.025), sp(0.04166667)};
    default: return {sp(13.175), 13.19166667};  // the Moon
  }
}

// Below 30 seconds of arc a day a planet is stationary.
const double kStationLimit = sp(0.00833333);

char retrograde_mark(const ChartState& chart, int planet) {
  const size_t i = static_cast<size_t>(planet - 1);
  return i < chart.retrograde_marks.size() ? chart.retrograde_marks[i] : ' ';
}

int motion_points(int planet, std::string_view speed, char mark) {
  if (mark == 'R') return -5;
  int points = planet == SUN || planet == MOON ? 0 : 4;  // direct
  if (speed == "FAST") points += 2;
  if (speed == "SLOW" || speed == "STATION") points -= 2;
  return points;
}

int orientation_points(int planet, bool oriental) {
  // Mars, Jupiter and Saturn are strong oriental; Mercury, Venus and the Moon occidental.
  const bool superior = planet == MARS || planet == JUPITER || planet == SATURN;
  return (oriental == superior) ? 2 : -2;
}

}  // namespace

double daily_motion(double longitude, double next_day_longitude) {
  return folded_separation(next_day_longitude, longitude);
}

std::string_view speed_class(int planet, double motion) {
  if (motion < kStationLimit) return "STATION";
  const SpeedLimits limits = speed_limits(planet);
  if (motion >= limits.fast) return "FAST";
  if (motion > limits.average) return "AVG.";
  return "SLOW";
}

bool oriental_of_sun(double sun_longitude, double longitude) {
  double diff = sun_longitude - longitude;
  if (diff < 0) diff += 360;
  return !(diff > 180);
}

void write_motion_cells(Report& report, int planet) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  const double motion =
      daily_motion(chart.point_longitude[planet], chart.next_day_longitude[planet]);
  const std::string_view speed = speed_class(planet, motion);
  const char mark = retrograde_mark(chart, planet);
  out.write(speed);
  out.write(" ");
  out.write(std::string_view(&mark, 1));
  // The Moon's two-digit degrees start one column earlier, so that every "D" stands in 73.
  out.tab(planet == MOON ? 69 : 70);
  if (report.on_paper()) {
    out.write_number(INT(motion));
    out.write("D ");
    out.write_picture("##", INT((motion - INT(motion)) * 60 + 0.5));
    out.write("M");
    out.tab(81);
  } else {
    out.tab(71);
  }
  report.score(planet, motion_points(planet, speed, mark));

  if (planet == SUN) {
    out.end_line();
    return;
  }
  const bool oriental = oriental_of_sun(chart.point_longitude[SUN], chart.point_longitude[planet]);
  out.write_line(oriental ? "ORIENTAL" : "OCCIDENT");
  report.score(planet, orientation_points(planet, oriental));
}

}  // namespace zenqaro
