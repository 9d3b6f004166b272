// The perfection section of real charts, entered through the dialog and followed on the
// program's own ephemeris: the lines whose answer turns on a station at the edge of the search,
// and the whole section of charts of every kind as it stands.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "control/options.h"
#include "ephemeris/chart_points.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "program/ephemeris_future.h"
#include "report/perfection.h"
#include "report_harness.h"
#include "sweep/generated_charts.h"

namespace zenqaro {
namespace {

struct ChartLine {
  const char* name;
  const char* replies;  // the dialog's replies, ending with RETURN in the correction menu
  std::string house;    // the start of the house's line
  std::string line;     // the house's line with the querent's significator, on paper
};

void PrintTo(const ChartLine& c, std::ostream* os) { *os << c.name; }

class PerfectionOfAChart : public ::testing::TestWithParam<ChartLine> {};

TEST_P(PerfectionOfAChart, GivesTheHousesLine) {
  const ChartLine& c = GetParam();
  testing::ReportRig rig(c.replies);
  set_option_defaults(rig.chart);
  rig.chart.options[30] = 1;
  FixedClock clock(TimeOfDay{12, 0, 0});
  run_chart_entry(rig.chart, rig.screen, rig.keys, clock);
  cast_chart(rig.chart);
  rig.route_to("D");
  Report report = rig.report();
  EphemerisFuture future(rig.chart);
  write_perfection(report, future);
  const std::vector<std::string> lines = rig.lines();
  std::string found;
  for (const std::string& line : lines)
    if (line.rfind(c.house, 0) == 0) found = line;
  EXPECT_EQ(found, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, PerfectionOfAChart,
    ::testing::Values(
        // Venus, retrograde in Scorpio and applying to Saturn, stations 0.5 days after the
        // chart's moment.
        ChartLine{"VenusStationsWithinHours", "Q\n25 NOV 1986\n10.49\nA\n5\n96.04\n35.33\nK\n\r",
                  " 5TH HOUSE",
                  " 5TH HOUSE VENUS     SATURN    refranation: VENUS stations in 0.5 days (25 NOV 1986)"},
        // Saturn stations in Capricorn 26.1 days on, Jupiter leaves Aries 26.5 days on: the
        // station falls in the search's last step of four days.
        ChartLine{"SaturnStationsBeforeJupiterLeaves",
                  "Q\n18 MAR 2047\n8.58\nA\n-1\n136.20\n26.22\nK\n\r", " 3RD HOUSE",
                  " 3RD HOUSE SATURN    JUPITER   refranation: SATURN stations in 26.1 days (13 APR 2047)"}),
    [](const ::testing::TestParamInfo<ChartLine>& info) { return info.param.name; });

// The section on paper of the chart of the dialog's replies, cast with the options given.
std::string section_on_paper(const std::string& replies, const std::array<double, kOptionSlots>& options) {
  testing::ReportRig rig(replies + std::string(64, ' '));
  for (int n = 1; n < kOptionSlots; ++n) rig.chart.options[n] = options[n];
  FixedClock clock(TimeOfDay{12, 0, 0});
  run_chart_entry(rig.chart, rig.screen, rig.keys, clock);
  cast_chart(rig.chart);
  rig.route_to("D");
  Report report = rig.report();
  EphemerisFuture future(rig.chart);
  write_perfection(report, future);
  return testing::paper_text(rig.bytes);
}

// The sweep's charts (years -999 to 9999, options at the ends of their ranges): every event
// time, station and sign exit of the search shows in the section to a tenth of a day, so that
// a change to how the search follows the planets cannot change a result unseen.
TEST(PerfectionOfManyCharts, IsAsItWas) {
  std::string text;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    const testing::GeneratedChart c = testing::generated_chart(seed);
    const std::string chart = c.describe();
    text += "== " + chart.substr(0, chart.find(" replies ")) + "\n" + section_on_paper(c.replies, c.options);
  }
  testing::expect_report_golden("perfection_charts.txt", text);
}

// The future computes each planet alone; its longitudes are the chart's own positions to the
// last bit, at moments from the year -999 to 9999.
TEST(EphemerisFuture, GivesTheChartsPositionsToTheLastBit) {
  testing::ReportRig rig("");
  ChartState& chart = rig.chart;
  chart.day_number = 2448137;
  chart.centuries_1900 = 0.9067;
  chart.centuries_2000 = -0.0933;
  EphemerisFuture future(chart);
  int compared = 0;
  for (double days = -1.1e6; days < 2.9e6; days += 4321.123) {
    const double c = days / 36525;
    const PointLongitudes expected =
        compute_point_longitudes(chart.centuries_1900 + c, chart.centuries_2000 + c, chart.day_number);
    // Each planet asked for in turn, and again after the others: the moments the future keeps.
    for (int round = 0; round < 2; ++round) {
      for (int p : kSevenPlanets) {
        const double l = future.longitude(p, days);
        EXPECT_EQ(std::memcmp(&l, &expected.longitude[p], sizeof l), 0) << p << " at " << days << ": " << l;
        ++compared;
      }
    }
    const double uranus = future.longitude(URANUS, days);
    EXPECT_EQ(uranus, expected.longitude[URANUS]);
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace zenqaro
