#include "entry/greenwich.h"

#include "control/basic_math.h"
#include "entry/entry_checks.h"

namespace zenqaro {

namespace {

std::string meridiem_text(DayShift shift, char meridiem_letter) {
  const bool pm = meridiem_letter == 'P';
  switch (shift) {
    case DayShift::kReachedTwelve: return pm ? "A.M. - NEXT DAY." : "P.M.";
    case DayShift::kBelowZero: return pm ? "A.M." : "P.M. - PREV DAY";
    case DayShift::kNone: break;
  }
  return pm ? "P.M." : "A.M.";
}

}  // namespace

GreenwichTime greenwich_time(double local_time, char meridiem_letter, double zone) {
  const double t = time_after_noon_rule(local_time);
  GreenwichTime g;
  // decimal_to_hm of a negative value still reads right once 12 hours are added:
  // -0.5 hours gives -0.70, and -0.70 + 12 is 11.30.
  double time = decimal_to_hm(hm_to_decimal(t) + zone);
  if (time >= 12) g.shift = DayShift::kReachedTwelve;
  if (time < 0) {
    time += 12;
    g.shift = DayShift::kBelowZero;
  }
  if (time >= 13) time -= 12;
  g.meridiem = meridiem_text(g.shift, meridiem_letter);
  // The hour after midnight or noon is written 12, not 0: on the same day, and also when far
  // east zones move 12.30 A.M. back to the previous day's 12.30 P.M.
  if (INT(time) == 0) time += 12;
  g.time = time;
  g.day_fraction = (hm_to_decimal_rounded(t) + zone) / 24 + (meridiem_letter == 'P' ? 0.5 : 0);
  return g;
}

}  // namespace zenqaro
