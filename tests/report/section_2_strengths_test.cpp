// The strengths list in print zones and the strengths grid: cells, bands and the points it
// leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/moon_aspects.h"
#include "report/strengths.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

// Points at different degrees within their signs (1, 3, 5, ...), none of them on degree 12.
void fill_spread_chart(ChartState& chart) {
  chart.point_longitude = {0,     1.0,   33.0,  65.0,  97.0,  129.0, 170.0, 191.0,
                           223.0, 255.0, 292.0, 17.0,  199.0, 291.5, 323.0, 0};
}

// The four characters of degree cell d in a grid row.
std::string cell(const std::string& grid_row, int d) {
  return grid_row.substr(static_cast<size_t>(4 * d), 4);
}

std::vector<std::string> grid_of(const ChartState& chart) {
  return strengths_grid_rows(chart, sorted_degree_order(chart));
}

// The Moon at 12 05 Taurus and Mars at 12 40 Leo share cell 12: the Moon, earlier in degree
// order, in the first band, Mars in the second.
TEST(Section2StrengthsGrid, TwoPointsOnOneDegreeCell) {
  ChartState chart;
  reset(chart);
  fill_spread_chart(chart);
  chart.point_longitude[MOON] = 30 + 12 + 5.0 / 60;
  chart.point_longitude[MARS] = 120 + 12 + 40.0 / 60;
  const auto rows = grid_of(chart);
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 120u);
  const std::vector<std::string> moon{"MO  ", "12  ", "TA  ", " 5  ", "    "};
  const std::vector<std::string> mars{"MA  ", "12  ", "LE  ", "40  ", "    "};
  for (size_t r = 0; r < 5; ++r) {
    EXPECT_EQ(cell(rows[r], 12), moon[r]) << r;
    EXPECT_EQ(cell(rows[5 + r], 12), mars[r]) << r;
  }
  // Neighbouring cells keep their own points, four columns apart.
  EXPECT_EQ(cell(rows[0], 1), "SU  ");
  EXPECT_EQ(cell(rows[0], 3), "ME  ");
  EXPECT_EQ(rows[5].find_first_not_of(' '), 48u);
}

// Six points on one degree: the grid grows a sixth band rather than lose the last of them.
TEST(Section2StrengthsGrid, SixPointsOnOneDegreeCell) {
  ChartState chart;
  reset(chart);
  fill_spread_chart(chart);
  for (auto [p, lambda] : std::vector<std::pair<int, double>>{
           {JUPITER, 93.0}, {MOON, 153.1}, {MERCURY, 33.2}, {SATURN, 123.4}, {SUN, 3.5},
           {VENUS, 63.9}})
    chart.point_longitude[p] = lambda;
  const auto rows = grid_of(chart);
  ASSERT_EQ(rows.size(), 30u);
  const char* codes[] = {"JU  ", "MO  ", "ME  ", "SA  ", "SU  ", "VE  "};
  for (size_t b = 0; b < 6; ++b) EXPECT_EQ(cell(rows[5 * b], 3), codes[b]) << b;
  EXPECT_EQ(cell(rows[27], 3), "GE  ");
  EXPECT_EQ(cell(rows[28], 3), "54  ");
}

struct CodeCase {
  const char* name;
  int point;
  double longitude;
  bool retrograde;
  std::vector<std::string> cell_rows;  // rows 1..5 of the point's cell in band 0
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class Section2GridCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Section2GridCodes, FillsTheCell) {
  const CodeCase& c = GetParam();
  ChartState chart;
  reset(chart);
  fill_spread_chart(chart);
  chart.point_longitude[c.point] = c.longitude;
  if (c.retrograde) chart.retrograde_marks[c.point - 1] = 'R';
  const auto rows = grid_of(chart);
  const int d = std::stoi(c.cell_rows[1]);
  ASSERT_GE(rows.size(), 5u);
  for (size_t r = 0; r < 5; ++r) EXPECT_EQ(cell(rows[r], d), c.cell_rows[r]) << r;
}

const CodeCase kCodeCases[] = {
    {"CapricornAtZeroDegrees", SUN, 270 + 7.0 / 60, false, {"SU  ", " 0  ", "CP  ", " 7  ", "    "}},
    {"Cancer", VENUS, 90 + 2 + 59.0 / 60, false, {"VE  ", " 2  ", "CA  ", "59  ", "    "}},
    {"RetrogradeMark", MERCURY, 336.25, true, {"ME  ", " 6  ", "PI  ", "15  ", " R  "}},
    {"FortuneCode", PART_OF_FORTUNE, 248.5, false, {"PF  ", " 8  ", "SA  ", "30  ", "    "}},
    {"NodeAndAscendant", ASCENDANT_POINT, 190.0, false, {"AS  ", "10  ", "LI  ", " 0  ", "    "}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Section2GridCodes, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uranus, Neptune and Pluto stand in the grid only with option 21 at 1; the south node never.
TEST(Section2StrengthsGrid, OuterPlanetsByOption21) {
  ChartState chart;
  reset(chart);
  fill_spread_chart(chart);
  chart.options[21] = 0;
  auto rows = grid_of(chart);
  EXPECT_EQ(cell(rows[0], 11), "    ");
  EXPECT_EQ(cell(rows[0], 13), "    ");
  EXPECT_EQ(cell(rows[0], 15), "    ");
  EXPECT_EQ(cell(rows[0], 19), "    ");  // the south node
  EXPECT_EQ(cell(rows[0], 17), "NN  ");
  chart.options[21] = 1;
  rows = grid_of(chart);
  EXPECT_EQ(cell(rows[0], 11), "UR  ");
  EXPECT_EQ(cell(rows[0], 13), "NE  ");
  EXPECT_EQ(cell(rows[0], 15), "PL  ");
  EXPECT_EQ(cell(rows[0], 19), "    ");
}

// A tally set by hand, as the sections would leave it: no writer runs before the strengths.
void set_scores(Report& report) {
  const double points[kPointSlots] = {0, 12, -5, 3, -14, 0, 7, 0, 0, 0, 21, 0, 0, 0, 0, 0};
  for (int p = 1; p < kPointSlots; ++p) report.tally.add(p, points[p]);
}

// On the console five entries fit a line: Saturn and the Moon start the next, and the list's
// line is left open; no grid follows.
TEST(Section2StrengthsList, ConsoleFiveToALine) {
  Section2Run run("S");
  Report report = run.report();
  set_scores(report);
  write_strengths(report, sorted_degree_order(run.chart));
  EXPECT_EQ(row(run.screen, 1), "Planets' Strengths:");
  EXPECT_EQ(row(run.screen, 2),
            "SUN:  12      MERCURY: -5   VENUS:  3     MARS: -14     JUPITER:  0");
  EXPECT_EQ(row(run.screen, 3), "SATURN:  7    MOON:  21");
  EXPECT_EQ(run.screen.cursor_row(), 3);
  EXPECT_EQ(run.screen.cursor_column(), 29);
  EXPECT_EQ(row(run.screen, 4), "");
  EXPECT_EQ(run.screen.cell(1, 1).colour, 9);
  EXPECT_EQ(run.screen.cell(2, 1).colour, 11);
}

// On a monochrome display the heading and the colour left after the list are 7 in place of 9;
// the scores keep 11.
TEST(Section2StrengthsList, MonochromeHeading) {
  for (const AdapterMode adapter : {AdapterMode::kNone, AdapterMode::kMono720x348}) {
    Section2Run run("S");
    run.chart.adapter_mode = adapter;
    Report report = run.report();
    write_strengths(report, sorted_degree_order(run.chart));
    EXPECT_EQ(run.screen.cell(1, 1).colour, 7) << adapter;
    EXPECT_EQ(run.screen.cell(2, 1).colour, 11) << adapter;
    EXPECT_EQ(run.screen.colour(), 7) << adapter;
  }
}

// On paper all seven stand on one line, then the print codes, the degree heading, the bands
// and the page eject.
TEST(Section2StrengthsList, PaperListThenGrid) {
  Section2Run run("D");
  fill_spread_chart(run.chart);
  Report report = run.report();
  set_scores(report);
  write_strengths(report, sorted_degree_order(run.chart));
  const auto lines = run.lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Planets' Strengths:");
  EXPECT_EQ(lines[1],
            "SUN:  12      MERCURY: -5   VENUS:  3     MARS: -14     JUPITER:  0   "
            "SATURN:  7    MOON:  21     ");
  EXPECT_EQ(lines[2], "\x12\x0f");
  std::string heading;
  for (int d = 0; d < 30; ++d) heading += (d < 10 ? "0" : "") + std::to_string(d) + "  ";
  EXPECT_EQ(lines[3], heading);
  EXPECT_EQ(lines[3].substr(0, 12), "00  01  02  ");
  EXPECT_EQ(lines[4].substr(0, 16), "    SU      ME  ");
  EXPECT_EQ(lines[9], "\f");
}

}  // namespace
}  // namespace zenqaro::testing::section_2
