// The considerations before judgement: each warning, its boundaries, and their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/considerations.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// A row holds the chart values the warnings depend on and the lines expected for them, without the
// blank lines around them. Saturn's house comes twice, without and with the allowance, because the
// warning follows the second: 12 and 1 warn of the 1st house, 1 and 2 of nothing. The ascendant
// also comes twice: its cusp decides early and late, its point decides Via Combusta.
struct ConsiderationCase {
  const char* what;
  double ascendant_cusp;
  int saturn_house_plain, saturn_house_orb;
  double seventh_cusp, moon, ascendant;
  std::vector<std::string> lines;
};

TEST(Section1Considerations, EachWarningAndItsBoundary) {
  // A quiet chart: ascendant 15 degrees into its sign, Saturn in the 2nd house, Virgo rising
  // through Pisces on the 7th, Moon at 10 Taurus.
  const ConsiderationCase cases[] = {
      {"none holds", 165, 2, 2, 345, 40, 165, {}},
      {"ascendant at 2 59'", 62 + 59.0 / 60, 2, 2, 345, 40, 165, {"ASCENDANT is early."}},
      {"ascendant at 0 of a sign", 90, 2, 2, 345, 40, 165, {"ASCENDANT is early."}},
      {"ascendant at 3 00'", 63, 2, 2, 345, 40, 165, {}},
      {"ascendant at 27 00'", 87, 2, 2, 345, 40, 165, {"ASCENDANT is late."}},
      {"ascendant at 26 59'", 86 + 59.0 / 60, 2, 2, 345, 40, 165, {}},
      {"Saturn in the 1st by the allowance only", 165, 12, 1, 345, 40, 165,
       {"SATURN is in the 1st house."}},
      {"Saturn in the 7th by the allowance only", 165, 6, 7, 345, 40, 165,
       {"SATURN is in the 7th house."}},
      {"Saturn in the 1st without the allowance does not count", 165, 1, 2, 345, 40, 165, {}},
      {"7th cusp at 270", 165, 2, 2, 270, 40, 165, {"SATURN is the ruler of the 7th house."}},
      {"7th cusp at 329.99", 165, 2, 2, 329.99, 40, 165,
       {"SATURN is the ruler of the 7th house."}},
      {"7th cusp at 330", 165, 2, 2, 330, 40, 165, {}},
      {"Moon at 27 Taurus", 165, 2, 2, 345, 57, 165, {"MOON is in later degree."}},
      {"Moon at 26.99 Taurus", 165, 2, 2, 345, 56.99, 165, {}},
      {"Moon at 195", 165, 2, 2, 345, 195, 165, {"MOON is in Via Combusta."}},
      {"Moon at 225", 165, 2, 2, 345, 225, 165, {}},
      {"Moon at 224.99", 165, 2, 2, 345, 224.99, 165, {"MOON is in Via Combusta."}},
      {"Moon at 29.5 Libra: late and in Via Combusta", 165, 2, 2, 345, 209.5, 165,
       {"MOON is in later degree.", "MOON is in Via Combusta."}},
      {"ascendant point at 195, cusp early", 165, 2, 2, 345, 40, 195,
       {"ASCENDANT is in Via Combusta."}},
      {"ascendant point at 225", 165, 2, 2, 345, 40, 225, {}},
      {"all at once, in order", 1, 6, 7, 300, 210, 200,
       {"ASCENDANT is early.", "SATURN is in the 7th house.",
        "SATURN is the ruler of the 7th house.", "MOON is in Via Combusta.",
        "ASCENDANT is in Via Combusta."}},
  };
  for (const ConsiderationCase& c : cases) {
    SCOPED_TRACE(c.what);
    Section1Run run("D");
    ChartState& chart = run.chart;
    // Slot 4 holds the cusp of the 1st house and slot 10 that of the 7th. Early and late go by the
    // degree within the sign: 63 is exactly 3 and no longer early, while 87 is exactly 27 and
    // already late.
    chart.house_cusp[4] = c.ascendant_cusp;
    chart.house_cusp[10] = c.seventh_cusp;
    chart.point_longitude[MOON] = c.moon;
    chart.point_longitude[ASCENDANT_POINT] = c.ascendant;
    chart.place_in_house(SATURN, c.saturn_house_plain);
    chart.place_in_house_orb(SATURN, c.saturn_house_orb);
    Report report = run.report();
    write_considerations(report);
    // One blank line comes before the warnings and one after, even when none holds, so a quiet
    // chart gives two empty lines. Comparing the whole list also catches a surplus warning or a
    // changed order.
    std::vector<std::string> expected{""};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("");
    EXPECT_EQ(paper_lines(run.bytes), expected);
  }
}

// The opening blank line takes row 1, the warning row 2 and the closing blank line row 3, which
// leaves the cursor on row 4.
TEST(Section1Considerations, WrittenInColour12) {
  Section1Run run("S");
  run.chart.house_cusp[4] = 1;
  Report report = run.report();
  write_considerations(report);
  EXPECT_EQ(row(run.screen, 2), "ASCENDANT is early.");
  EXPECT_EQ(run.screen.cell(2, 1).colour, 12);
  EXPECT_EQ(run.screen.cursor_row(), 4);
}

}  // namespace
}  // namespace zenqaro::testing::section_1
