// The chart's data through the whole program: dates, times and places that never were are
// asked again, and the calendar of a date is the one in force on it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"
#include "support/in_temp_folder.h"

namespace zenqaro {
namespace {

using testing::run_session;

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

}  // namespace
}  // namespace zenqaro
