// The casebook through the real program: every chart cast in the dialog kept, listed, found by
// its words, opened again (its report byte for byte the one first written), an outcome
// recorded and shown, a kept casebook taken as a batch, and the casebook private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"
#include "report_files.h"

namespace zenqaro {
namespace {

using namespace testing::report_charts;
using testing::lines_of;
using testing::ProgramRun;
using testing::read_file;
using testing::run_zenqaro;
using testing::TempDir;
using testing::write_file;


// Googletest builds a new fixture for each test, so each has its own temporary folder, its
// casebook starts out missing and its records number from 1.
class Casebook : public ::testing::Test {
 protected:
  Casebook() {
    write_file(dir_.file("OPTIONS.FIL"), options_file(0));
    // Only the path is set here. The program has to make the folders and the file itself, which is
    // why their modes can be checked later.
    kept_ = dir_.file("private/zenqaro/casebook.aaf");
  }
  // Each call is a separate run of the program, so the files in dir_ are all that carries over
  // from one to the next.
  ProgramRun run(const std::string& arguments, const std::string& answers) {
    return run_zenqaro(dir_, arguments, answers, "ZENQARO_CASEBOOK='" + kept_ + "'");
  }
  TempDir dir_;
  std::string kept_;
};

// The order of the three runs fixes the record numbers used below: 1 typed, 2 by place, 3 by
// arguments. In the answers, 4 and a name write the report file that a reopened record is compared
// with, and 7 ends the run.
TEST_F(Casebook, ChartsOfTheDialogThePlaceAndTheCommandLineAreKeptListedFoundAndOpenedAgain) {
  // Typed in the dialog.
  ASSERT_EQ(run("", "x" + kNewYorkChart + "4first.rep\n7").status, 0);
  // For a place: the question, date, time and house system typed.
  ASSERT_EQ(run("--place 'New York'", "xWill the deed be found?\n02 SEP 1850\n10.05\nA\nR\n\r4second.rep\n7").status, 0);
  // From the command line's arguments, accepted in the correction menu.
  ASSERT_EQ(run("--question 'Is the contract safe?' --date '15 JAN 1995' --time 12.30A --zone -10 "
                "--lon -151.13 --lat -33.52 --houses K",
                "x\r4third.rep\n7")
                .status,
            0);

  struct stat file{}, folder{};
  ASSERT_EQ(::stat(kept_.c_str(), &file), 0);
  ASSERT_EQ(::stat(dir_.file("private/zenqaro").c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  const ProgramRun listed = run("--casebook", "");
  EXPECT_EQ(listed.status, 0) << listed.errors;
  const std::vector<std::string> lines = lines_of(listed.screens);
  // One heading line and three records, so lines[n] is record n.
  ASSERT_EQ(lines.size(), 4u) << listed.screens;
  EXPECT_NE(lines[1].find("02 SEP 1990  14:45"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("Will I get the job?"), std::string::npos);
  EXPECT_NE(lines[2].find("New York, United States"), std::string::npos) << lines[2];
  // This chart has no place name, so its coordinates stand in the list. West and north are
  // positive in the arguments: --lon -151.13 is 151e13 and --lat -33.52 is 33s52.
  EXPECT_NE(lines[3].find("33s52 151e13"), std::string::npos) << lines[3];

  // The search ignores case: DEED finds "deed" in the second question, giving the heading and one
  // record.
  const ProgramRun found = run("--casebook DEED", "");
  EXPECT_EQ(found.status, 0);
  ASSERT_EQ(lines_of(found.screens).size(), 2u) << found.screens;
  EXPECT_EQ(lines_of(found.screens)[1].substr(0, 1), "2") << "numbered as in the whole casebook";
  EXPECT_EQ(run("--casebook nowhere", "").status, 1);

  // The first element spells out std::pair because the loop deduces its element type from it; the
  // bare braces convert to that type.
  for (const auto& [number, report] : {std::pair{"1", "first.rep"}, {"2", "second.rep"}, {"3", "third.rep"}}) {
    SCOPED_TRACE(number);
    const ProgramRun opened = run(std::string("--open ") + number + " --report -", "");
    EXPECT_EQ(opened.status, 0) << opened.errors;
    EXPECT_EQ(opened.screens, read_file(dir_.file(report)));
  }
  EXPECT_EQ(run("--open 2 --report -", "").status, 0);
  EXPECT_EQ(lines_of(run("--casebook", "").screens).size(), 4u) << "opening a record keeps no new one";
}

TEST_F(Casebook, AnOutcomeIsRecordedDatedShownInTheListAndUnderTheMenu) {
  // No report is written before 7, so the record exists without menu item 4.
  ASSERT_EQ(run("", "x" + kNewYorkChart + "7").status, 0);
  const std::string before = read_file(kept_);
  // Called directly because run() sets only the casebook path, and the outcome's date comes from
  // the clock fixed here.
  const ProgramRun recorded = run_zenqaro(dir_, "--outcome 1 'Got the job, in October'", "",
                                          "ZENQARO_CASEBOOK='" + kept_ + "' ZENQARO_CLOCK='2027-01-05 10:00:00'");
  EXPECT_EQ(recorded.status, 0) << recorded.errors;
  const std::string after = read_file(kept_);
  EXPECT_EQ(after.substr(0, before.size()), before) << "every other byte kept";
  // The new line lands at the very end because the casebook holds a single record.
  EXPECT_EQ(after.substr(before.size()), "#COM:Outcome 2027-01-05: Got the job, in October\n");
  EXPECT_NE(lines_of(run("--casebook", "").screens).at(1).find("+"), std::string::npos);
  // An unknown record number ends with status 2, unlike a search without a match, which ends with
  // 1.
  EXPECT_EQ(run("--outcome 7 'No such'", "").status, 2);

  // Opened again in the menu: straight to the menu, the outcome under its notes.
  const ProgramRun menu = run("--open 1", "7");
  EXPECT_EQ(menu.status, 0) << menu.errors;
  EXPECT_NE(menu.screens.find("Outcome 2027-01-05: Got the job, in October"), std::string::npos) << menu.screens;
  EXPECT_EQ(menu.screens.find("Press any key to continue"), std::string::npos) << "no title, no dialog";
}

TEST_F(Casebook, RecordsOfOtherProgramsOpenAndAKeptFileIsABatch) {
  // An #A93 line and its #B93 line make one record, and the "#:" line is not counted. The third
  // record's latitude, 95n00, lies past the pole.
  write_file(dir_.file("others.aaf"),
             "#: charts of another program\r\n"
             "#A93:Einstein,Albert,m,14.3.1879,11:30,Ulm,DE\r\n"
             "#B93:2407422.958333,48n24,9e59,0he40,L\r\n"
             "#A93:WILL IT RAIN,*,e,2.9.1990,14:45,New York,USA\r\n"
             "#B93:2448137.322917,40n43,74w00,5hw00,0\r\n"
             "#A93:Broken,*,e,2.9.1990,14:45,*,*\r\n"
             "#B93:*,95n00,74w00,5hw00,0\r\n");
  const ProgramRun second = run("--open others.aaf:2 --houses P --json -", "");
  ASSERT_EQ(second.status, 0) << second.errors;
  const nlohmann::json chart = nlohmann::json::parse(second.screens);
  EXPECT_EQ(chart["arguments"]["question"], "WILL IT RAIN");
  EXPECT_EQ(chart["arguments"]["place"], "New York");
  EXPECT_EQ(chart["houses"]["system"], "Placidus");
  // 14:45 at 5hw00 is 19:45 UT, or 0.822917 of a day. Julian days begin at noon, so the fraction
  // becomes .322917.
  EXPECT_NEAR(chart["moments"]["julian_day_ut"].get<double>(), 2448137.322917, 1e-6);

  const ProgramRun refused = run("--open others.aaf:3 --report -", "");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.errors.find("record 3 is refused"), std::string::npos) << refused.errors;
  EXPECT_EQ(run("--open others.aaf:9 --report -", "").status, 2);

  // A refused record does not stop a batch: the other two still give one JSON line each, and the
  // status is 1 where --open gave 2.
  const ProgramRun batch = run("--batch others.aaf --json -", "");
  EXPECT_EQ(batch.status, 1) << "the third record is refused";
  EXPECT_EQ(lines_of(batch.screens).size(), 2u);
  EXPECT_NE(batch.errors.find("zenqaro: record 3: refused"), std::string::npos) << batch.errors;
  EXPECT_FALSE(std::filesystem::exists(kept_)) << "a batch and a reopened record keep nothing";
}

}  // namespace
}  // namespace zenqaro
