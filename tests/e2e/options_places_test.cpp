// Where the program finds its options file: the current folder, then the user's configuration
// folder; without one anywhere it starts at the title screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/headless_run.h"

namespace zenqaro {
namespace {

using testing::run_zenqaro;
using testing::TempDir;
using testing::write_file;

// A New York chart whose house system is asked unless option 27 presets it, then item 7.
const std::string kChartAsking = "xQ\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r7";
const std::string kChartPreset = "xQ\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\n\r7";

// Option 27 = 2 (Regiomontanus houses, shown without asking), after 26 empty lines.
const std::string kRegiomontanusFile = std::string(26, '\n') + "2      27  houses\n";

class OptionsPlaces : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(home_.file("config/zenqaro")); }
  // The user's folders are the test's own: a real ~/.config/zenqaro/OPTIONS.FIL stays out.
  std::string environment() const {
    return "HOME='" + home_.path().string() + "' XDG_CONFIG_HOME='" + home_.file("config") + "'";
  }
  TempDir home_, work_;
};

// The first screen a new user sees is the title: no error, no key to acknowledge it.
TEST_F(OptionsPlaces, WithoutAnOptionsFileTheProgramStartsAtTheTitle) {
  const auto run = run_zenqaro(work_, "", kChartAsking, environment());
  EXPECT_EQ(run.status, 0) << run.screens.substr(0, 2000);
  EXPECT_EQ(run.screens.find("ERROR with options file"), std::string::npos);
  const std::string first_screen = run.screens.substr(0, run.screens.find("\n+---", 1));
  EXPECT_NE(first_screen.find("THE ZENQARO"), std::string::npos) << first_screen;
}

TEST_F(OptionsPlaces, TheUsersConfigurationServesWhenTheCurrentFolderHasNone) {
  write_file(home_.file("config/zenqaro/OPTIONS.FIL"), kRegiomontanusFile);
  const auto user = run_zenqaro(work_, "", kChartPreset, environment());
  EXPECT_EQ(user.status, 0);
  EXPECT_NE(user.screens.find("*8*  HOUSE SYSTEM =         R\n"), std::string::npos);

  // The current folder's file comes first.
  write_file(work_.file("OPTIONS.FIL"), "0\n");
  const auto here = run_zenqaro(work_, "", kChartAsking, environment());
  EXPECT_EQ(here.status, 0);
  EXPECT_EQ(here.screens.find("*8*  HOUSE SYSTEM =         R\n"), std::string::npos);
}

// A file that is there but cannot be read keeps the message (and its key).
TEST_F(OptionsPlaces, AnOptionsFileThatCannotBeReadIsStillReported) {
  std::filesystem::create_directory(work_.file("OPTIONS.FIL"));
  write_file(home_.file("config/zenqaro/OPTIONS.FIL"), kRegiomontanusFile);
  const auto run = run_zenqaro(work_, "", "k" + kChartAsking, environment());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.screens.find("ERROR with options file named OPTIONS.FIL"), std::string::npos);
}

// An options file of a thousand lines asks for one key, not for one a line past the 30th.
TEST_F(OptionsPlaces, AThousandLinesShowTheMessageOnce) {
  std::string file;
  for (int n = 1; n <= 1000; ++n) file += "0\n";
  write_file(work_.file("OPTIONS.FIL"), file);
  const auto run = run_zenqaro(work_, "", "k" + kChartAsking, environment());
  EXPECT_EQ(run.status, 0);
  const size_t message = run.screens.find("ERROR with options file named OPTIONS.FIL");
  ASSERT_NE(message, std::string::npos);
  EXPECT_EQ(run.screens.find("ERROR with options file", message + 1), std::string::npos);
}

}  // namespace
}  // namespace zenqaro
