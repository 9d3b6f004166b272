#include "report/accidental_conditions.h"

#include "control/basic_math.h"

namespace zenqaro {

// The flag set here also tells close() that a line is open and needs its end.
void ConditionGroup::entry(std::string_view text) {
  if (!heading_written_) {
    heading_written_ = true;
    report_.out.write(heading_);
  }
  report_.out.write(text);
}

// Clearing the flag makes a second close(), such as the one from the destructor, write nothing; a
// later entry would start a new line with the heading again.
void ConditionGroup::close() {
  if (heading_written_) report_.out.end_line();
  heading_written_ = false;
}

namespace {

// The angular distance of point p from the Sun, folded into 0..180.
double distance_from_sun(const ChartState& chart, int p) {
  return folded_separation(chart.point_longitude[SUN], chart.point_longitude[p]);
}

double longitude(const ChartState& chart, int p) {
  return chart.point_longitude[p];
}

// The sign of a longitude as 0 (Aries) .. 11 (Pisces).
double sign_number(double lambda) { return INT(lambda / 30); }

void entry_for(ConditionGroup& group, const ChartState& chart, int p) {
  group.entry(chart.point_label[p] + " ");
}


// Mercury to Saturn and the Moon: the points that the Sun can burn.
constexpr int kSunTested[] = {MERCURY, VENUS, MARS, JUPITER, SATURN, MOON};

// The stretch runs from 15 Libra (195) up to but not including 15 Scorpio (225). It is reported
// without a score.
void via_combusta(Report& r) {
  ConditionGroup group(r, "Via Combusta - ");
  for (int p : {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, MOON}) {
    const double lambda = longitude(r.chart, p);
    if (195 <= lambda && lambda < 225) entry_for(group, r.chart, p);
  }
}

// The cazimi bound is held in single precision, the lower bound of combustion in double: a
// distance between the two is neither.
const double kCazimiBound = sp(0.28333);
constexpr double kCombustLowerBound = 0.28333;
// A distance of exactly 17 still counts as under the beams; the free-of-beams points start just
// above it.
constexpr double kBeamsBound = 17;

void cazimi(Report& r) {
  ConditionGroup group(r, "Cazimi - ");
  for (int p : kSunTested) {
    const double d = distance_from_sun(r.chart, p);
    if (d <= kCazimiBound) {
      r.score(p, 5);
      entry_for(group, r.chart, p);
    } else if (d > kBeamsBound) {
      r.score(p, 5);  // free of the Sun's beams: points but no entry
    }
  }
}

// Compares signs, not distance: with the Sun at 29 and a planet at 31 they are 2 degrees apart,
// yet in Aries and Taurus, so this is false.
bool in_sun_sign(const ChartState& chart, int p) {
  return sign_number(longitude(chart, p)) == sign_number(longitude(chart, SUN));
}

void combust(Report& r) {
  ConditionGroup group(r, "Combust - ");
  const double orb = r.chart.option(2);
  for (int p : kSunTested) {
    const double d = distance_from_sun(r.chart, p);
    if (kCombustLowerBound < d && d <= orb && in_sun_sign(r.chart, p)) {
      r.score(p, -5);
      entry_for(group, r.chart, p);
    }
  }
}

void under_sun_beams(Report& r) {
  ConditionGroup group(r, "Under Sun's Beam - ");
  const double orb = r.chart.option(2);
  for (int p : kSunTested) {
    const double d = distance_from_sun(r.chart, p);
    const bool near_other_sign = kCombustLowerBound < d && d <= orb && !in_sun_sign(r.chart, p);
    const bool beyond_orb = orb < d && d <= kBeamsBound;
    if (near_other_sign || beyond_orb) {
      r.score(p, -4);
      entry_for(group, r.chart, p);
    }
  }
}

// The whole degree within the sign, 0..29: 47.8 gives 47.8 - 30 = 17.8, cut to 17.
double degree_in_sign(double lambda) { return INT(lambda - INT(lambda / 30) * 30); }

// The signs play no part: a node at 47.8 and a planet at 137.2 both stand in degree 17 and match.
void fateful_degree(Report& r) {
  ConditionGroup group(r, "Fateful Degree - ");
  const double node_degree = degree_in_sign(longitude(r.chart, NORTH_NODE));
  for (int p : {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON,
                PART_OF_FORTUNE, ASCENDANT_POINT}) {
    if (degree_in_sign(longitude(r.chart, p)) == node_degree) entry_for(group, r.chart, p);
  }
}

// The houses of joy (with the cusp allowance): the Sun's 9th, the Moon's 3rd, Mercury's 1st,
// Venus's 5th, Mars's 6th, Jupiter's 11th and Saturn's 12th.
bool in_house_of_joy(const ChartState& chart, int p) {
  const int house = chart.point_house_orb[p];
  switch (p) {
    case SUN: return house == 9;
    case MOON: return house == 3;
    case MERCURY: return house == 1;
    case VENUS: return house == 5;
    case MARS: return house == 6;
    case JUPITER: return house == 11;
    case SATURN: return house == 12;
    default: return false;
  }
}

void house_of_joy(Report& r) {
  ConditionGroup group(r, "House of Joy - ");
  for (int p : {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN}) {
    if (in_house_of_joy(r.chart, p)) entry_for(group, r.chart, p);
  }
}

void besieged_planets(Report& r) {
  ConditionGroup group(r, "Besieged Planets - ");
  const double mars = longitude(r.chart, MARS);
  const double saturn = longitude(r.chart, SATURN);
  if (sign_number(mars) != sign_number(saturn)) return;
  const double low = saturn - mars >= 0 ? mars : saturn;
  const double high = saturn - mars >= 0 ? saturn : mars;
  for (int p : {SUN, MERCURY, VENUS, JUPITER, MOON, PART_OF_FORTUNE}) {
    const double lambda = longitude(r.chart, p);
    if (low <= lambda && lambda <= high) {
      r.score(p, -5);
      entry_for(group, r.chart, p);
    }
  }
}

}  // namespace

void write_accidental_conditions(Report& report) {
  report.colour(LIGHT_CYAN);
  report.out.end_line();
  via_combusta(report);
  cazimi(report);
  combust(report);
  under_sun_beams(report);
  fateful_degree(report);
  house_of_joy(report);
  besieged_planets(report);
}

}  // namespace zenqaro
