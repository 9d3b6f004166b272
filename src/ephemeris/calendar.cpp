/*
 * Turns the chart's civil date, Greenwich day fraction and longitude into a day number, centuries,
 * sidereal time and the midheaven's right ascension. compute_calendar runs the chain and stores
 * its results in the chart, where later links read what earlier ones stored, so their order
 * matters. civil_date_of goes the other way, from day number to date.
 */
#include "ephemeris/calendar.h"

#include "control/basic_math.h"

namespace zenqaro {

namespace {

// 14 October 1582 as the Julian calendar counts it. The reform went from Thursday 4 October
// (Julian) to Friday 15 October (Gregorian); a count past this one is a Gregorian date.
constexpr double kLastJulianCount = 2299170;

std::string two_digits(double value) {
  const int n = static_cast<int>(value);
  std::string text = std::to_string(n);
  return n < 10 ? "0" + text : text;
}

}  // namespace

double julian_day_number(double year, double month, double day) {
  // Counting from March puts the leap day last in its year: January 2000 is m = 81598, month 10 of
  // the year 1999.
  const double m = 12 * (year + 4800) + (month - 3);  // months from March of year -4800
  double n = INT((2 * (m - 12 * INT(m / 12)) + 7 + 365 * m) / 12) + day + INT(m / 48) - 32083;
  // Past the reform the century leap days come off: 1 January 2000 first counts to 2451558, then
  // 16 - 67 + 38 = -13 gives 2451545.
  if (n > kLastJulianCount) n += INT(m / 4800) - INT(m / 1200) + 38;
  return n;
}

CalendarDate civil_date_of(double day_number) {
  constexpr double kFirstGregorianDayNumber = 2299161;
  const double z = INT(day_number);
  double a = z;
  if (z >= kFirstGregorianDayNumber) {
    const double alpha = INT((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - INT(alpha / 4);
  }
  const double b = a + 1524;
  const double c = INT((b - 122.1) / 365.25);
  const double d = INT(365.25 * c);
  const double e = INT((b - d) / 30.6001);
  const int day = static_cast<int>(b - d - INT(30.6001 * e));
  // March is e = 4, so 14 and 15 are January and February, which belong to the next year.
  const int month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  const int year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
  return {year, month, day};
}

double weekday_of(double day_number) {
  const double d = day_number - kWednesdayDayNumber;
  return d - 7 * INT(d / 7);
}

double centuries_since_1900(double day_number, double day_fraction) {
  // A day number belongs to noon, so half a day comes off a fraction counted from midnight.
  return (day_number - 2415020 + day_fraction - 0.5) / 36525;
}

double centuries_since_2000(double day_number, double day_fraction) {
  return (day_number - 2451545 + day_fraction - 0.5) / 36525;
}

double greenwich_sidereal_time(double centuries_1900, double day_fraction) {
  const double T = centuries_1900;
  // T already holds the time of day, so the first term carries the sidereal excess of it.
  const double hours = (8640184.54 * T + 23925.836 + sp(0.0929) * T * T) / 3600;
  return (24 * day_fraction + hours) / 24;
}

double ramc_of(double sidereal_time_days, double longitude_west) {
  const double G = sidereal_time_days;
  // Whole days add no angle: G = 5.75 and 100 degrees west give 270 - 100 = 170 degrees.
  return deg_to_rad(mod_360((G - INT(G)) * 360 - longitude_west));
}

std::string sidereal_time_text_of(double ramc, bool southern) {
  double s = rad_to_deg(ramc);
  if (southern) s = mod_360(s + 180);
  const double h = s / 15;
  const double H = INT(h);
  const double q = (h - H) * 60;
  // Seconds are cut, not rounded, so they do not reach 60: 101.25 degrees is 6.75 hours, 06H 45M
  // 00S.
  const double S = INT((q - INT(q)) * 60);
  const double Mn = INT(q);
  return two_digits(H) + "H  " + two_digits(Mn) + "M  " + two_digits(S) + "S ";
}

void compute_calendar(ChartState& chart) {
  const double F = chart.gmt_day_fraction;
  chart.day_number = julian_day_number(chart.chart_year, chart.chart_month, chart.chart_day);
  chart.weekday_index = weekday_of(chart.day_number);
  chart.centuries_1900 = centuries_since_1900(chart.day_number, F);
  chart.greenwich_sidereal_time = greenwich_sidereal_time(chart.centuries_1900, F);
  chart.ramc = ramc_of(chart.greenwich_sidereal_time, chart.longitude_degrees);
  chart.sidereal_time_text = sidereal_time_text_of(chart.ramc, chart.latitude_side == "SOUTH");
}

}  // namespace zenqaro
