// The lists under the dignity table: peregrine, detriment, fall and the mutual receptions,
// with the points each entry gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "report/dignity_table.h"
#include "report/receptions.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {
namespace {

// Sun and Venus in Cancer, Mercury and Jupiter in Taurus, the Moon, Mars and Saturn in Gemini:
// no detriment, no fall, no reception.
void quiet_places(ChartState& chart) {
  // Each place is at least 10 degrees inside its sign, so none sits on a sign's bound: 100 is 10
  // degrees of Cancer, 45 and 75 are the middle of Taurus and Gemini.
  const std::map<int, double> places{{SUN, 100}, {MOON, 75},    {MERCURY, 45}, {VENUS, 100},
                                     {MARS, 75}, {JUPITER, 45}, {SATURN, 75}};
  for (const auto& [p, longitude] : places) chart.point_longitude[p] = longitude;
}

// Every planet has a dignity of its own in the dignity table, but the `peregrine` ones.
void mark_dignities(Report& report, const std::vector<int>& peregrine = {}) {
  // A planet left unmarked is listed as peregrine and loses 5, so the marks have to be set before
  // write_debilities_and_receptions runs.
  for (int p : {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN})
    if (std::find(peregrine.begin(), peregrine.end(), p) == peregrine.end())
      report.tally.mark_dignity(p);
}

struct ListCase {
  const char* what;
  // Longitudes that replace those of quiet_places; a planet not named here keeps its quiet place.
  std::map<int, double> places;
  std::vector<int> peregrine;
  std::vector<std::string> lines;      // after the empty line
  // A planet missing here must end with 0. An entry that sums to 0, such as -5 + 5, stands for a
  // loss and a gain that cancel.
  std::map<int, double> points;        // the strength points of the planets that changed
};

TEST(Section1Receptions, ListsAndPoints) {
  // Peregrine and detriment take 5 each and fall 4; a reception gives both partners 5 by sign or 4
  // by exaltation. With Venus at 160 and Mercury at 350, Mercury has -5 - 4 + 4 = -5 and Venus -4
  // + 4 = 0. The first three lines are written even with no names, a reception line only when
  // there is a pair.
  const ListCase cases[] = {
      {"nothing to list", {}, {}, {"Peregrine - ", "Detriment - ", "Fall - "}, {}},
      {"peregrine planets in the list's order, Moon last",
       {},
       {MOON, MERCURY, SATURN},
       {"Peregrine - MERCURY SATURN MOON ", "Detriment - ", "Fall - "},
       {{MERCURY, -5}, {SATURN, -5}, {MOON, -5}}},
      {"detriment in its own order, Moon after the Sun",
       {{SUN, 310}, {MOON, 280}, {VENUS, 10}, {SATURN, 95}},
       {},
       {"Peregrine - ", "Detriment - SUN MOON VENUS SATURN ", "Fall - ",
        "Mutual Reception (by sign) - SATURN-MOON   "},
       {{SUN, -5}, {MOON, -5 + 5}, {VENUS, -5}, {SATURN, -5 + 5}}},
      {"Mercury in Pisces is in detriment and in fall",
       {{MERCURY, 350}},
       {},
       {"Peregrine - ", "Detriment - MERCURY ", "Fall - MERCURY "},
       {{MERCURY, -9}}},
      {"peregrine and in detriment loses 10",
       {{JUPITER, 160}},
       {JUPITER},
       {"Peregrine - JUPITER ", "Detriment - JUPITER ", "Fall - "},
       {{JUPITER, -10}}},
      {"fall bounds: Sun at 180 yes, Moon at 240 no, Saturn at 0 yes",
       {{SUN, 180}, {MOON, 240}, {SATURN, 0}},
       {},
       {"Peregrine - ", "Detriment - ", "Fall - SUN SATURN ",
        "Mutual Reception (by exaltation) - SUN-SATURN   "},
       {{SUN, -4 + 4}, {SATURN, -4 + 4}}},
      {"Venus in Aries with Mars in Taurus: one pair by sign",
       {{VENUS, 10}, {MARS, 40}},
       {},
       {"Peregrine - ", "Detriment - VENUS MARS ", "Fall - ",
        "Mutual Reception (by sign) - VENUS-MARS   "},
       {{VENUS, -5 + 5}, {MARS, -5 + 5}}},
      {"Moon in Aries with Mars in Cancer: found from Mars's side",
       {{MOON, 10}, {MARS, 100}},
       {},
       {"Peregrine - ", "Detriment - ", "Fall - MARS ",
        "Mutual Reception (by sign) - MARS-MOON   "},
       {{MARS, -4 + 5}, {MOON, 5}}},
      {"two pairs on one line",
       {{VENUS, 10}, {MARS, 40}, {JUPITER, 280}, {SATURN, 250}},
       {},
       {"Peregrine - ", "Detriment - VENUS MARS ", "Fall - JUPITER ",
        "Mutual Reception (by sign) - VENUS-MARS   JUPITER-SATURN   "},
       {{VENUS, 0}, {MARS, 0}, {JUPITER, -4 + 5}, {SATURN, 5}}},
      {"Sun in Taurus with the Moon in Aries: by exaltation",
       {{SUN, 40}, {MOON, 10}},
       {},
       {"Peregrine - ", "Detriment - ", "Fall - ",
        "Mutual Reception (by exaltation) - SUN-MOON   "},
       {{SUN, 4}, {MOON, 4}}},
      {"Venus in Virgo with Mercury in Pisces: by exaltation, not by sign",
       {{VENUS, 160}, {MERCURY, 350}},
       {},
       {"Peregrine - ", "Detriment - MERCURY ", "Fall - MERCURY VENUS ",
        "Mutual Reception (by exaltation) - MERCURY-VENUS   "},
       {{MERCURY, -9 + 4}, {VENUS, -4 + 4}}},
      {"both kinds on two lines",
       {{VENUS, 10}, {MARS, 40}, {SUN, 40}, {MOON, 10}},
       {},
       {"Peregrine - ", "Detriment - VENUS MARS ", "Fall - ",
        "Mutual Reception (by sign) - VENUS-MARS   ",
        "Mutual Reception (by exaltation) - SUN-MOON   "},
       {{VENUS, 0}, {MARS, 0}, {SUN, 4}, {MOON, 4}}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run for each case, since points and bytes add up over a run.
    Section1Run run("D");
    ChartState& chart = run.chart;
    quiet_places(chart);
    // Has to follow quiet_places, which would otherwise put the seven planets back.
    for (const auto& [p, longitude] : c.places) chart.point_longitude[p] = longitude;
    Report report = run.report();
    mark_dignities(report, c.peregrine);
    write_debilities_and_receptions(report);
    // The lists start with an empty line. The whole vector is compared, so an extra reception line
    // or a changed order of names fails too.
    std::vector<std::string> expected{""};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(paper_lines(run.bytes), expected);
    // Goes through all seven planets, so points given to one that the case does not name are
    // caught.
    for (int p : {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, MOON}) {
      const auto it = c.points.find(p);
      EXPECT_EQ(report.tally.points(p), it == c.points.end() ? 0 : it->second) << p;
    }
  }
}

TEST(Section1Receptions, ColoursOnTheConsole) {
  Section1Run run("S");
  quiet_places(run.chart);
  // Venus at 10 is in Aries, the sign of Mars, and Mars at 40 is in Taurus, the sign of Venus, so
  // the pair adds a reception line by sign.
  run.chart.point_longitude[VENUS] = 10;
  run.chart.point_longitude[MARS] = 40;
  Report report = run.report();
  mark_dignities(report);
  write_debilities_and_receptions(report);
  // Row 1 is the empty line. The list's text ends in a blank, which row leaves out.
  EXPECT_EQ(row(run.screen, 2), "Peregrine -");
  EXPECT_EQ(run.screen.cell(2, 1).colour, 15);
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(run.screen.cell(r, 1).colour, 10) << r;
  EXPECT_EQ(row(run.screen, 5), "Mutual Reception (by sign) - VENUS-MARS");
  // Rows 2 to 5 hold the four lines; there is no pair by exaltation, so nothing is written on row
  // 6.
  EXPECT_EQ(run.screen.cursor_row(), 6);
}

}  // namespace
}  // namespace zenqaro::testing::section_1
