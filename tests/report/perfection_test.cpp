// The perfection search and judgement on constructed motions whose answers are known by
// construction, and the section's words.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "report/aspects.h"
#include "report/perfection.h"
#include "report/perfection_judgement.h"
#include "report/perfection_search.h"
#include "report_harness.h"

namespace zenqaro {
namespace {

// Each planet at start + speed * t + acceleration * t * t / 2 (a turning point where the
// speed reaches 0). Planets not named stand still far from the others' paths.
struct Path {
  double start, speed = 0, acceleration = 0;
};
class ConstructedMotion : public PlanetMotion {
 public:
  explicit ConstructedMotion(const std::map<int, Path>& moving) {
    // Places that none of the moving planets of the cases reaches an aspect from.
    paths_ = {{SUN, {45}}, {MERCURY, {165}}, {VENUS, {225}}, {MARS, {45.5}},
              {JUPITER, {165.5}}, {SATURN, {340}}, {MOON, {50}}};
    for (const auto& [p, path] : moving) paths_[p] = path;
  }
  double longitude(int planet, double t) override {
    const Path& p = paths_.at(planet);
    return p.start + p.speed * t + p.acceleration * t * t / 2;
  }

 private:
  std::map<int, Path> paths_;
};

ChartState chart_with_default_orbs() {
  ChartState chart;
  reset(chart);
  const double half_orbs[] = {8.5, 6.25, 3.5, 4, 3.75, 6, 5, 3, 3, 3};
  for (int n = 4; n <= 13; ++n) chart.options[n] = half_orbs[n - 4];
  return chart;
}

struct JudgementCase {
  const char* name;
  std::map<int, Path> moving;
  int a, b;
  Outcome outcome;
  double days;
  int planet;  // the planet the outcome names, 0 for none
  int aspect;  // the aspect it names, 0 for none
};

class Judging : public ::testing::TestWithParam<JudgementCase> {};

TEST_P(Judging, GivesTheConstructedAnswer) {
  const JudgementCase& c = GetParam();
  ConstructedMotion motion(c.moving);
  const PerfectionSearch search = search_perfections(motion);
  const ChartState chart = chart_with_default_orbs();
  const Judgement j = judge_pair(chart, search, c.a, c.b);
  EXPECT_EQ(static_cast<int>(j.outcome), static_cast<int>(c.outcome));
  EXPECT_NEAR(j.days, c.days, 1.0 / 1440) << "to the minute";
  EXPECT_EQ(j.planet, c.planet);
  if (c.aspect != 0) {
    EXPECT_EQ(j.aspect, c.aspect);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constructed, Judging,
    ::testing::Values(
        // Mars from 2 Aries at half a degree a day; Jupiter still at 5 Leo: trine at 5 Aries.
        JudgementCase{"TrineWithNoneNear", {{MARS, {2, 0.5}}, {JUPITER, {125}}}, MARS, JUPITER,
                      Outcome::kPerfection, 6, 0, TRINE_ASPECT},
        // Venus still at 4 Gemini: Mars sextiles her at 4 Aries, before the trine.
        JudgementCase{"VenusProhibits",
                      {{MARS, {2, 0.5}}, {JUPITER, {125}}, {VENUS, {64}}}, MARS, JUPITER,
                      Outcome::kProhibition, 4, VENUS, SEXTILE_ASPECT},
        // Mars slows down and stations at 3.25 Aries after 5 days, short of the trine.
        JudgementCase{"MarsStationsFirst", {{MARS, {2, 0.5, -0.1}}, {JUPITER, {125}}}, MARS,
                      JUPITER, Outcome::kRefranation, 5, MARS, 0},
        // Mars at 10 Aries and Saturn at 18 Leo stand still 128 degrees apart; the Moon at 16
        // Aries, separating from Mars, trines Saturn at 18 Aries.
        JudgementCase{"MoonTranslates",
                      {{MARS, {10}}, {SATURN, {138}}, {MOON, {16, 13}}, {JUPITER, {50}},
                       {VENUS, {215}}},
                      MARS, SATURN, Outcome::kTranslation, 2.0 / 13, MOON, 0},
        // Mercury and Venus run together 65 degrees apart; Saturn at 20 Leo receives Venus's
        // sextile after 5 days and Mercury's trine after 10.
        JudgementCase{"SaturnCollects",
                      {{MERCURY, {10, 1}}, {VENUS, {75, 1}}, {SATURN, {140}}, {SUN, {45}},
                       {MARS, {220}}, {JUPITER, {235}}, {MOON, {58}}},
                      MERCURY, VENUS, Outcome::kCollection, 10, SATURN, 0},
        // Mars at 25 Aries would trine Jupiter at 10 Virgo only at 10 Taurus: it leaves Aries
        // after 10 days.
        JudgementCase{"MarsLeavesItsSignFirst", {{MARS, {25, 0.5}}, {JUPITER, {160}}}, MARS,
                      JUPITER, Outcome::kNoPerfection, 10, MARS, 0},
        JudgementCase{"SameSignificator", {}, VENUS, VENUS, Outcome::kSameSignificator, 0, 0, 0},
        // Venus at 20 Gemini, retrograde and applying to the trine of Jupiter at 15 Libra,
        // stations after 0.3 days; over the first day she moves forward on balance.
        JudgementCase{"VenusStationsInTheFirstHours", {{VENUS, {80, -0.3, 1}}, {JUPITER, {195}}},
                      VENUS, JUPITER, Outcome::kRefranation, 0.3, VENUS, 0},
        // The faster five leave their signs within the first day, which leaves the search
        // with its slow steps (days 1, 5, .., 25, 29). Jupiter from 24.3 Aries leaves it after
        // 28.5 days; Saturn at 4 Capricorn, applying to its trine, stations after 28 days, in
        // the step that takes Jupiter out of Aries.
        JudgementCase{"SaturnStationsJustBeforeJupiterLeaves",
                      {{JUPITER, {24.3, 0.2}}, {SATURN, {274, 0.1, -0.1 / 28}}, {SUN, {329.5, 1}},
                       {MERCURY, {209.6, 1.5}}, {VENUS, {119.4, 1.2}}, {MARS, {179.3, 0.8}},
                       {MOON, {59.2, 13}}},
                      JUPITER, SATURN, Outcome::kRefranation, 28, SATURN, 0}),
    [](const ::testing::TestParamInfo<JudgementCase>& info) { return info.param.name; });

TEST(Judging, PerfectionInMutualReceptionSaysSo) {
  // The Moon in Aries (Mars's sign) squares Mars in Cancer (the Moon's) at 10 Aries.
  ConstructedMotion motion({{MOON, {5, 13}}, {MARS, {100}}, {SATURN, {50.5}}});
  const PerfectionSearch search = search_perfections(motion);
  const Judgement j = judge_pair(chart_with_default_orbs(), search, MOON, MARS);
  ASSERT_EQ(j.outcome, Outcome::kPerfection);
  EXPECT_EQ(j.aspect, SQUARE_ASPECT);
  EXPECT_NEAR(j.days, 5.0 / 13, 1.0 / 1440);
  EXPECT_TRUE(j.mutual_reception);
}

TEST(Search, StationsAndSignExitsAreRefinedToTheMinute) {
  // Mercury from 20 Gemini at 1.5 a day, slowing by 0.1 a day each day, would station after
  // 15 days at 1.25 Cancer: it leaves Gemini first, where 80 + 1.5t - 0.05t^2 = 90.
  ConstructedMotion motion({{MERCURY, {80, 1.5, -0.1}}});
  const PerfectionSearch search = search_perfections(motion);
  const double exit = (1.5 - std::sqrt(1.5 * 1.5 - 4 * 0.05 * 10)) / (2 * 0.05);
  EXPECT_NEAR(search.of(MERCURY).sign_exit, exit, 1.0 / 1440);
  EXPECT_TRUE(search.of(MERCURY).stations.empty()) << "the station comes after the exit";

  ConstructedMotion slower({{MERCURY, {80, 1.0, -0.1}}});  // station at 85 after 10 days
  const PerfectionSearch s2 = search_perfections(slower);
  ASSERT_EQ(s2.of(MERCURY).stations.size(), 1u);
  EXPECT_NEAR(s2.of(MERCURY).stations[0], 10, 1.0 / 1440);
  // Back to 60 (0 Gemini): 80 + t - 0.05t^2 = 60.
  EXPECT_NEAR(s2.of(MERCURY).sign_exit, (1 + std::sqrt(1 + 4 * 0.05 * 20)) / (2 * 0.05),
              1.0 / 1440);
}

TEST(Search, FindsAStationInTheFirstStepAgainstTheMotionAtTheChartsMoment) {
  // Mercury from 20 Gemini, retrograde at 0.4 a day, stations after 0.25 days; Mars from 10
  // Cancer turns the other way after 0.2 days. Over the first day each moves the way it goes
  // after its turn.
  ConstructedMotion motion({{MERCURY, {80, -0.4, 1.6}}, {MARS, {100, 0.5, -2.5}}});
  const PerfectionSearch search = search_perfections(motion);
  ASSERT_EQ(search.of(MERCURY).stations.size(), 1u);
  EXPECT_NEAR(search.of(MERCURY).stations[0], 0.25, 1.0 / 1440);
  ASSERT_EQ(search.of(MARS).stations.size(), 1u);
  EXPECT_NEAR(search.of(MARS).stations[0], 0.2, 1.0 / 1440);
}

// Jupiter from 5 Leo at 0.1 a day, wobbling by a quarter of a degree every six days (turning
// back twice in each): a course the cubic through nodes four days apart cannot follow. Mars
// from 2 Aries at 0.5 a day trines it, at a moment that depends on the wobble's phase.
class WobblingJupiter : public PlanetMotion {
 public:
  explicit WobblingJupiter(double phase) : phase_(phase), others_({{MARS, {2, 0.5}}}) {}
  double longitude(int planet, double t) override {
    if (planet != JUPITER) return others_.longitude(planet, t);
    return 125 + 0.1 * t + 0.25 * std::sin(2 * std::numbers::pi * t / 6 + phase_);
  }

 private:
  double phase_;
  ConstructedMotion others_;
};

TEST(Search, FollowsEverySampleOfAPlanetTheInterpolationCannotFollow) {
  for (int n = 0; n < 48; ++n) {
    const double phase = 2 * std::numbers::pi * n / 48;
    WobblingJupiter motion(phase);
    const PerfectionSearch search = search_perfections(motion);
    // Mars - Jupiter = -120 (+360): bisection on the known courses.
    auto g = [&](double t) { return motion.longitude(MARS, t) - motion.longitude(JUPITER, t) + 120; };
    double lo = 0, hi = 20;
    while (hi - lo > 1e-9) (g((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    const ExactAspect* trine = search.first_aspect(MARS, JUPITER);
    ASSERT_NE(trine, nullptr) << "phase " << n << "/48";
    EXPECT_EQ(trine->aspect, TRINE_ASPECT);
    EXPECT_NEAR(trine->days, lo, 1.0 / 1440) << "phase " << n << "/48";
  }
}

TEST(Search, AnAspectReachedTwiceAroundATurnIsFoundBothTimes) {
  // Mars from 10 Taurus at 0.3 a day, slowing by 0.02 a day each day, turns after 15 days at
  // 12.25 Taurus; Jupiter standing at 12 Scorpio is opposed at 12 Taurus on the way there and
  // on the way back.
  ConstructedMotion motion({{MARS, {40, 0.3, -0.02}}, {JUPITER, {222}}});
  const PerfectionSearch search = search_perfections(motion);
  std::vector<double> times;
  for (const ExactAspect& e : search.aspects)
    if (e.first == MARS && e.second == JUPITER && e.aspect == OPPOSITION) times.push_back(e.days);
  // 40 + 0.3t - 0.01t^2 = 42: t = (0.3 -+ sqrt(0.09 - 0.08)) / 0.02.
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0], (0.3 - 0.1) / 0.02, 1.0 / 1440);
  EXPECT_NEAR(times[1], (0.3 + 0.1) / 0.02, 1.0 / 1440);
}

TEST(Section, WordsEachOutcome) {
  ChartState chart;
  reset(chart);
  struct Case {
    Judgement j;
    std::string date;
    const char* text;
  };
  const Case cases[] = {
      {{Outcome::kSameSignificator}, "", "same significator"},
      {{Outcome::kProhibition, 0.44, SUN, SQUARE_ASPECT, MOON}, "",
       "prohibited by SUN (SQUARE) in 0.4 days"},
      {{Outcome::kPerfection, 12.06, 0, TRINE_ASPECT, 0, 0, true}, "05 SEP 1990",
       "TRINE in 12.1 days (05 SEP 1990), mutual reception"},
      {{Outcome::kRefranation, 3, MERCURY}, "", "refranation: MERCURY stations in 3.0 days"},
      {{Outcome::kTranslation, 0.25, MOON}, "", "translation by MOON in 0.2 days"},
      {{Outcome::kCollection, 40.5, SATURN}, "", "collection by SATURN in 40.5 days"},
      {{Outcome::kNoPerfection, 1.3, MOON, 0, 0, 11}, "",
       "no perfection: MOON leaves AQU in 1.3 days"},
      {{Outcome::kNoPerfection}, "", "no perfection: neither leaves its sign"},
  };
  for (const Case& c : cases) EXPECT_EQ(judgement_text(chart, c.j, c.date), c.text);
  EXPECT_EQ(date_text({5, 9, 1990}), "05 SEP 1990");
}

// The constructed motion with a fixed calendar: the chart's day is 2 SEP 1990.
class ConstructedFuture : public ChartFuture {
 public:
  explicit ConstructedFuture(const std::map<int, Path>& moving) : motion_(moving) {}
  double longitude(int planet, double t) override { return motion_.longitude(planet, t); }
  CivilDate date_after(double days) override { return {2 + static_cast<int>(days), 9, 1990}; }

 private:
  ConstructedMotion motion_;
};

// Cusp of house n at 15 degrees of the n-th sign: the 1st in Aries (Mars), the 9th in
// Sagittarius and the 12th in Pisces (Jupiter).
void signs_in_order(ChartState& chart) {
  for (int n = 1; n <= 12; ++n) chart.house_cusp[slot_of_house(n)] = 30 * (n - 1) + 15;
}

TEST(Section, FitsTheScreenInItsColoursAndPausesOnce) {
  testing::ReportRig rig("kk");
  rig.chart.options = chart_with_default_orbs().options;
  signs_in_order(rig.chart);
  rig.route_to("S");
  Report report = rig.report();
  ConstructedFuture future({{MARS, {2, 0.5}}, {JUPITER, {125}}});
  write_perfection(report, future);
  ASSERT_EQ(rig.waits(), 1);
  const TextScreen& screen = rig.front_end.screens_at_wait[0];
  EXPECT_EQ(testing::row(screen, 1), "PERFECTION - querent MARS (ruler of the 1st) and the MOON");
  EXPECT_EQ(screen.cell(1, 1).colour, WHITE);
  for (int r = 1; r <= 24; ++r) EXPECT_LT(testing::row(screen, r).size(), 80u) << r;
  // The 9th house's line (rows 3 and 4 hold the 2nd house).
  const std::string ninth = testing::row(screen, 17);
  EXPECT_EQ(ninth, " 9TH HOUSE JUPITER   MARS      TRINE in 6.0 days");
  EXPECT_EQ(screen.cell(17, 2).colour, LIGHT_CYAN);
  EXPECT_EQ(screen.cell(17, 32).colour, LIGHT_GREEN);
  // The 12th house's second line: the constructed Moon and Jupiter stand still.
  EXPECT_EQ(testing::row(screen, 24).substr(21), "MOON      no perfection: neither leaves its sign");
}

TEST(Section, NamesTheMoonOnceWhenItRulesThe1st) {
  testing::ReportRig rig("");
  signs_in_order(rig.chart);
  rig.chart.house_cusp[slot_of_house(1)] = 100;  // Cancer rising
  rig.route_to("D");
  Report report = rig.report();
  ConstructedFuture future({});
  write_perfection(report, future);
  EXPECT_EQ(rig.lines().at(0), "PERFECTION - querent MOON (ruler of the 1st and co-significator)");
}

TEST(Section, OnPaperGivesTheDatesAndEndsWithThePageEject) {
  testing::ReportRig rig("");
  rig.chart.options = chart_with_default_orbs().options;
  rig.chart.options[17] = 12;
  signs_in_order(rig.chart);
  rig.route_to("D");
  Report report = rig.report();
  ConstructedFuture future({{MARS, {2, 0.5}}, {JUPITER, {125}}});
  write_perfection(report, future);
  EXPECT_EQ(rig.waits(), 0);
  const std::vector<std::string> lines = rig.lines();
  ASSERT_EQ(lines.size(), 2u + 22 + 1);
  EXPECT_EQ(lines[16], " 9TH HOUSE JUPITER   MARS      TRINE in 6.0 days (08 SEP 1990)");
  EXPECT_EQ(lines.back(), "\f");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 96u) << "the elite line";
}

}  // namespace
}  // namespace zenqaro
