// Names of files typed with letters outside ASCII: typed in UTF-8, kept in the PC's code page
// on the screen, and given to the system in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/session.h"
#include "support/in_temp_folder.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::run_session;
using testing::write_file;

const std::string kChart = "xQ\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";

class TypedFileNames : public testing::InTempFolder {};

TEST_F(TypedFileNames, AReportFileTakesTheNameAsTypedInUtf8) {
  const auto s = run_session(kChart + "4Ménage.txt\n" "4Größe Ω.rep\n" "7");
  EXPECT_EQ(s.ending, testing::Ending::kItem7);
  EXPECT_GT(std::filesystem::file_size("Ménage.txt"), 5000u);
  EXPECT_GT(std::filesystem::file_size("Größe Ω.rep"), 5000u) << "Ω is a letter of the code page";
  EXPECT_FALSE(std::filesystem::exists("M\x82nage.txt")) << "no name in the PC's code page";
}

// The typed name is the UTF-8 name in the check for an existing file too: a file of that name
// is never written over.
TEST_F(TypedFileNames, AnExistingFileOfTheUtf8NameIsRefused) {
  write_file("Ménage.txt", "mine");
  const auto s = run_session(kChart + "4Ménage.txt\n" " " "7");
  EXPECT_NE(s.screens.find("** ERROR - File already exists"), std::string::npos);
  EXPECT_EQ(read_file("Ménage.txt"), "mine");
}

}  // namespace
}  // namespace zenqaro
