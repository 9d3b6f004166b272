// The program with a named place (--place) and the gazetteer's listing (--places), run as the
// user runs them: the zenqaro binary in a fresh folder, answers on standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

using testing::lines_of;
using testing::ProgramRun;
using testing::read_file;
using testing::run_zenqaro;
using testing::TempDir;
using testing::write_file;


// Row r (from 1) of the last screen written.
std::string last_screen_row(const std::string& screens, int r) {
  const std::string border = "+" + std::string(80, '-') + "+\n";
  const size_t last = screens.rfind(border);
  if (last == std::string::npos) return "";
  const std::vector<std::string> rows = lines_of(screens.substr(last + border.size()));
  return static_cast<size_t>(r) <= rows.size() ? rows[static_cast<size_t>(r) - 1] : "";
}

// The same chart twice, once for a named place and once with the place's numbers typed: the
// disk reports are the same bytes.
TEST(PlaceRuns, ADiskReportForAPlaceIsTheChartTypedWithItsNumbers) {
  struct Case {
    const char* place;
    std::string before_zone;  // question, date, time, A or P
    std::string typed;        // zone, longitude, latitude as the place gives them
    std::string house;
  };
  const Case cases[] = {
      {"'New York'", "Will I get the job?\n02 SEP 1990\n2.45\nP\n", "4\n74.00\n40.43\n", "P\n"},
      {"'Sydney, AU'", "Is the contract safe?\n15 jan 1995\n12.30\nA\n", "-11\n-151.12\n-33.52\n", "K\n"},
      // Local mean time, before New York had standard time.
      {"'New York'", "Where is the deed?\n02 SEP 1850\n10.05\nA\n", "4.933889\n74.00\n40.43\n", "R\n"},
      // Double summer time.
      {"'London, GB'", "Will he come back?\n15 JUN 1941\n12.00\nP\n", "-2\n00.08\n51.31\n", "P\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.before_zone);
    TempDir dir;
    write_file(dir.file("OPTIONS.FIL"), "");
    const std::string menu = "\r4report.rep\n7";
    const ProgramRun placed = run_zenqaro(dir, std::string("--place ") + c.place, "x" + c.before_zone + c.house + menu);
    ASSERT_EQ(placed.status, 0) << placed.errors;
    const std::string place_report = read_file(dir.file("report.rep"));
    std::filesystem::remove(dir.file("report.rep"));
    const ProgramRun typed = run_zenqaro(dir, "", "x" + c.before_zone + c.typed + c.house + menu);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    const std::string typed_report = read_file(dir.file("report.rep"));
    ASSERT_GT(typed_report.size(), 1000u);
    EXPECT_EQ(place_report, typed_report);
  }
}

TEST(PlaceRuns, PlacesListsTheMatchesAndEnds) {
  TempDir dir;
  const ProgramRun listed = run_zenqaro(dir, "--places Springfield", "");
  EXPECT_EQ(listed.status, 0);
  const std::vector<std::string> lines = lines_of(listed.screens);
  ASSERT_GE(lines.size(), 8u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("Springfield, ", 0), 0u) << line;
    EXPECT_NE(line.find("United States of America (US)  population "), std::string::npos) << line;
    EXPECT_NE(line.find("  America/"), std::string::npos) << line;
  }
  EXPECT_NE(listed.screens.find("Springfield, Illinois, United States of America (US)  population "
                                "116565  39\u00b048'N 89\u00b039'W  America/Chicago\n"),
            std::string::npos);

  const ProgramRun none = run_zenqaro(dir, "--places=Xyzzyq", "");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.screens, "");
  EXPECT_NE(none.errors.find("no place is named \"Xyzzyq\""), std::string::npos);
}

// The program does not start for a name of several places, or of none: it says so, lists the
// places, and ends with status 2.
TEST(PlaceRuns, ANameOfSeveralPlacesOrNoneEndsWithStatus2) {
  TempDir dir;
  const ProgramRun several = run_zenqaro(dir, "--place Springfield", "x");
  EXPECT_EQ(several.status, 2);
  EXPECT_EQ(several.screens, "");
  EXPECT_NE(several.errors.find("\"Springfield\" names 8 places; give a more exact name, such as "
                                "\"Springfield, Missouri\":\n"),
            std::string::npos) << several.errors;
  EXPECT_NE(several.errors.find("  Springfield, Illinois, United States of America (US)"),
            std::string::npos);

  for (const char* arguments : {"--place Xyzzyq", "--place", "--place 'New York' extra", "--place="}) {
    SCOPED_TRACE(arguments);
    const ProgramRun refused = run_zenqaro(dir, arguments, "x");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.screens, "");
    EXPECT_NE(refused.errors.find("zenqaro: "), std::string::npos);
  }
  EXPECT_NE(run_zenqaro(dir, "--place Xyzzyq", "").errors.find("no place is named \"Xyzzyq\""),
            std::string::npos);
}

// A time-zone database without the place's zone: the program says which zone it lacks and ends
// with status 1 before it starts.
TEST(PlaceRuns, AZoneTheDatabaseLacksEndsWithStatus1) {
  TempDir dir;
  const ProgramRun run = run_zenqaro(dir, "--place 'New York'", "x", "TZDIR='" + dir.file("none") + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.screens, "");
  EXPECT_NE(run.errors.find("zenqaro: the time-zone database has no zone America/New_York"),
            std::string::npos) << run.errors;
}

// 1.30 A.M. of 28 OCT 1990 came twice in New York: the menu says how the chart takes it, on the
// row after the houses' note, and leaves its own rows as they are.
TEST(PlaceRuns, TheMenuSaysHowATimeTheClocksShowedTwiceIsTaken) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), "");
  const std::string chart = "Is it lost?\n28 OCT 1990\n1.30\nA\nP\n\r";
  const ProgramRun placed = run_zenqaro(dir, "--place 'New York'", "x" + chart + "7");
  EXPECT_EQ(placed.status, 0) << "left by item 7";
  EXPECT_EQ(last_screen_row(placed.screens, 18),
            "The time came twice (clocks went back); the zone before, 4, is used.");
  EXPECT_EQ(last_screen_row(placed.screens, 17), "");
  EXPECT_EQ(last_screen_row(placed.screens, 14), "7. Exit Zenqaro.");

  const ProgramRun typed = run_zenqaro(dir, "", "x" + std::string("Is it lost?\n28 OCT 1990\n1.30\nA\n4\n74.00\n40.43\nP\n\r"));
  EXPECT_EQ(last_screen_row(typed.screens, 18), "");
  for (int r = 1; r <= 17; ++r)
    EXPECT_EQ(last_screen_row(placed.screens, r), last_screen_row(typed.screens, r)) << "row " << r;
}

}  // namespace
}  // namespace zenqaro
