// The chart's data through the whole program: dates, times and places that never were are
// asked again, and the calendar of a date is the one in force on it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/headless_run.h"
#include "e2e/session.h"
#include "support/in_temp_folder.h"

namespace zenqaro {
namespace {

using testing::run_session;
using testing::run_zenqaro;
using testing::TempDir;
using testing::write_file;

class ChartData : public testing::InTempFolder {};

// 31 FEB, 12.99 and 74.60 are each asked again; the chart is cast for the replies that follow
// (had one been taken, the next reply would have gone to the wrong step, and the header would
// not hold the date, time and longitude that followed).
// 15 OCT 1582 is the first Gregorian day, a Friday (Venus's day), the Sun in Libra; taken in
// the Julian calendar it would be the Gregorian 25 October, a Monday, the Sun in Scorpio.
TEST_F(ChartData, ImpossibleRepliesAreAskedAgainAndTheReformDayIsGregorian) {
  const auto s = run_session(
      "xQ\n31 FEB 1990\n15 OCT 1582\n12.99\n12.00\nP\n0\n74.60\n00.00\n51.30\nP\n\r" "2" +
      std::string(10, 'k') + "7");
  EXPECT_EQ(s.ending, testing::Ending::kItem7);
  EXPECT_NE(s.screens.find("\n15 OCT 1582  12.00 P.M.   LONG. -    0.00 WEST"), std::string::npos);
  EXPECT_EQ(s.screens.find("31 FEB 1990  "), std::string::npos) << "no chart of 31 FEB";
  EXPECT_NE(s.screens.find("Venus day"), std::string::npos);
  EXPECT_NE(s.screens.find(" LIB "), std::string::npos);
}

// The chart of the present moment in two keys: RETURN on the date and on the time takes the
// computer's date and time (ZENQARO_CLOCK fixes both), and the A.M. or P.M. of its time. The
// report is the one of the same chart typed out.
TEST(ChartOfNow, ReturnOnTheDateAndTheTimeCastsThePresentMoment) {
  const std::string rest = "5\n74.00\n40.43\nP\n\r4report.txt\n7";
  TempDir now_dir, typed_dir;
  write_file(now_dir.file("OPTIONS.FIL"), "0\r\n");
  write_file(typed_dir.file("OPTIONS.FIL"), "0\r\n");
  const auto now = run_zenqaro(now_dir, "", "xWill I get the job?\n\n\n" + rest,
                               "ZENQARO_CLOCK='1990-09-02 14:45:00'");
  const auto typed = run_zenqaro(typed_dir, "", "xWill I get the job?\n02 SEP 1990\n2.45\nP\n" + rest,
                                 "ZENQARO_CLOCK='1990-09-02 14:45:00'");
  EXPECT_EQ(now.status, 0) << now.errors;
  EXPECT_EQ(now.errors, "");
  EXPECT_NE(now.screens.find("*2*  DATE: DD MON YEAR=   ?\n"), std::string::npos);
  EXPECT_NE(now.screens.find("*2*  DATE: DD MON YEAR=   ? 02 SEP 1990\n*3*  TIME: HH.MM=         ? 2.45\n"
                             "     A.M. (A) OR P.M. (P)   P\n"),
            std::string::npos)
      << now.screens;
  const std::string report = testing::read_file(now_dir.file("report.txt"));
  EXPECT_NE(report.find("02 SEP 1990   2.45 P.M."), std::string::npos) << report.substr(0, 400);
  EXPECT_EQ(report, testing::read_file(typed_dir.file("report.txt")));
}

}  // namespace
}  // namespace zenqaro
