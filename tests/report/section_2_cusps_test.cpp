// The Arabic parts' range rule with 0 Aries for a part on 360, and the cusp listing's heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/cusps_and_parts.h"
#include "section_2_fixture.h"
#include "support/case_names.h"

namespace zenqaro::testing::section_2 {
namespace {

struct RangeCase {
  double sum;
  double part;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const RangeCase& c) {
  using namespace zenqaro::testing;
  return "Sum" + readable(c.sum);
}
void PrintTo(const RangeCase& c, std::ostream* os) { *os << label(c); }

class Section2PartRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Section2PartRange, BringsTheSumIntoOneTurn) {
  EXPECT_DOUBLE_EQ(arabic_part_in_range(GetParam().sum), GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(Cases, Section2PartRange,
                         ::testing::Values(RangeCase{370, 10}, RangeCase{-350, 10},
                                           RangeCase{-400, 320}, RangeCase{123.5, 123.5},
                                           RangeCase{0, 0}, RangeCase{360, 0}, RangeCase{720, 0},
                                           // 360 added to a tiny negative sum rounds to 360.
                                           RangeCase{-1e-14, 0}),
    [](const auto& info) { return label(info.param); });

// Mars - Saturn + ascendant = 360: the part of illness is written as 0 Aries, not without a sign.
TEST(Section2Parts, PartOnThreeSixtyIsWrittenAsAries) {
  Section2Run run("D");
  run.chart.point_longitude[MARS] = 100;
  run.chart.point_longitude[SATURN] = 40;
  run.chart.ascendant = 300;
  Report report = run.report();
  write_cusps_and_parts(report);
  run.channel->end_line();
  const auto lines = run.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 23), " 0 ARI  0  P of ILLNESS");
}

// An unknown house-system letter leaves the heading without a name; the first cusp's tab to
// column 1 then starts the next line.
TEST(Section2Cusps, HeadingWithoutSystemName) {
  Section2Run run("D");
  run.chart.house_system = static_cast<HouseSystem>('X');
  Report report = run.report();
  write_cusps_and_parts(report);
  run.channel->end_line();
  const auto lines = run.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "House cusps - ");
  EXPECT_EQ(lines[2].substr(0, 20), "10TH HOUSE =   0 ARI");
}

}  // namespace
}  // namespace zenqaro::testing::section_2
