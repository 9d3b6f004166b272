/*
 * Splits the points into those behind and those ahead of the Moon and lists the ones in aspect to
 * it. Two measures are kept apart: the degree within the sign decides the side, while the count of
 * signs between a point and the Moon decides the aspect. The sorted order is therefore built first
 * and handed to the writer, which reads it up to the Moon for one list and onward from the Moon
 * for the other.
 */
#include "report/moon_aspects.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "control/basic_math.h"
#include "report/aspects.h"

namespace zenqaro {

DegreeOrder sorted_degree_order(const ChartState& chart) {
  DegreeOrder order{};
  for (int p = 1; p <= 14; ++p) {
    double degree = chart.point_longitude[p];
    while (degree >= 30) degree -= 30;
    order[p - 1] = {degree, p};
  }
  // Ties come out in reverse point order, so a point with the Moon's exact degree and a lower
  // number lands after it and counts as still ahead.
  for (size_t i = 0; i + 1 < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (order[j].degree <= order[i].degree) std::swap(order[i], order[j]);
  return order;
}

int sign_aspect_to_moon(const ChartState& chart, int p) {
  const int point_sign = static_cast<int>(INT(chart.point_longitude[p] / 30)) + 1;
  const int sm = static_cast<int>(INT(chart.point_longitude[MOON] / 30)) + 1;
  // The difference is not folded, hence the paired cases: the Moon at 355 is in sign 12 and a
  // point at 40 in sign 2, a difference of 10, which is two signs across 0 Aries.
  switch (std::abs(sm - point_sign)) {
    case 0: return CONJUNCTION;
    case 2: case 10: return SEXTILE_ASPECT;
    case 3: case 9: return SQUARE_ASPECT;
    case 4: case 8: return TRINE_ASPECT;
    case 6: return OPPOSITION;
    default: return NO_ASPECT;
  }
}

namespace {

const char* aspect_word(int aspect) {
  switch (aspect) {
    case CONJUNCTION: return "CONJUNCT ";
    case SEXTILE_ASPECT: return "SEXTILE ";
    case SQUARE_ASPECT: return "SQUARE ";
    case TRINE_ASPECT: return "TRINE ";
    case OPPOSITION: return "OPPOSITE ";
    default: return "";
  }
}

bool left_out(int p) { return p == NORTH_NODE || p == SOUTH_NODE || p == ASCENDANT_POINT; }

// One list line: entries four to a line, the following lines indented under the first entry.
class AspectList {
 public:
  explicit AspectList(Report& report) : report_(report) {}

  // Writes point p when it aspects the Moon by sign; true when it did.
  bool add(int p) {
    const int aspect = sign_aspect_to_moon(report_.chart, p);
    if (aspect == NO_ASPECT) return false;
    report_.out.write(aspect_word(aspect));
    report_.out.write(report_.chart.point_label[p] + "  ");
    // The seven blanks match the width of the "From - " and "To   - " headings.
    if (++count_ == 4) {
      count_ = 0;
      report_.out.end_line();
      report_.out.write("       ");
    }
    return true;
  }

 private:
  Report& report_;
  int count_ = 0;
};

}  // namespace

void write_moon_aspects(Report& report, const DegreeOrder& order) {
  OutputChannel& out = report.out;
  out.end_line();
  out.end_line();
  report.colour(WHITE);
  out.write_line("Moon's Aspects - ");
  report.colour(LIGHT_CYAN);
  out.write("From - ");
  // Stays past the end if the Moon is not met, which would leave the second list empty.
  size_t moon_at = order.size();
  {
    AspectList from(report);
    for (size_t i = 0; i < order.size(); ++i) {
      const int p = order[i].point;
      if (p == MOON) {
        moon_at = i;
        break;
      }
      if (!left_out(p)) from.add(p);
    }
  }
  out.end_line();
  out.write("To   - ");
  bool found = false;
  {
    AspectList to(report);
    for (size_t i = moon_at; i < order.size(); ++i) {
      const int p = order[i].point;
      if (p == MOON || left_out(p)) continue;
      // Only a point ahead that is in aspect lifts the verdict; the first list has no say in it.
      if (to.add(p)) found = true;
    }
  }
  if (!found) {
    report.colour(LIGHT_RED);
    out.write("VOID OF COURSE");
  }
  report.pause();
  out.end_line();
  report.write_page_eject();
}

}  // namespace zenqaro
