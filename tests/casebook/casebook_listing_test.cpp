// The casebook's list: its columns, its numbers (those of the whole casebook, also when words
// narrow it), and words matched as place names are, without regard to case and accents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casebook/casebook_listing.h"

namespace zenqaro {
namespace {

const std::vector<AafRecord> kCasebook = read_aaf(
    // Zenqaro's own record, with an outcome.
    "#A93:WILL IT RAIN,*,e,2.9.1990,14:45,New York,USA\n"
    "#B93:2448137.322917,40n43,74w00,5hw00,0\n"
    "#ZQ1:P,2027-01-05T14:45:00+01:00,*\n"
    "#COM:Question: WILL IT RAIN\n"
    "#COM:Outcome 2027-01-05: IT POURED\n"
    // Another program's, of a person, with no place but its coordinates and no house system.
    "#A93:Einstein,Albert,m,14.3.1879,11:30,*,*\n"
    "#B93:2407422.951435,48n24,9e59,*,L\n"
    // A question with accents and a long place.
    "#A93:Wird es in MÜNCHEN regnen?,*,e,1.7.2000,00:05,"
    "Llanfairpwllgwyngyllgogerychwyrndrobwll,GB\n"
    "#B93:*,53n13,4w12,0hw00,1\n"
    "#ZQ1:K,*,*\n"
    "#COM:Question: Wird es in MÜNCHEN regnen?\n"
    // A record that gives no moment.
    "#A93:Lost,*,e,*,*,*,*\n"
    "#B93:*,*,*,*,*\n");

TEST(CasebookListing, OneNumberedLineForEachRecordNewestLast) {
  EXPECT_EQ(casebook_heading(kCasebook.size()),
            "N  DATE         TIME   PLACE                     H  O  QUESTION");
  const std::vector<std::string> expected = {
      "1  02 SEP 1990  14:45  New York, USA             P  +  WILL IT RAIN",
      "2  14 MAR 1879  11:30  48n24 9e59                -     Albert Einstein",
      "3  01 JUL 2000  00:05  Llanfairpwllgwyngyllgog…  K     Wird es in MÜNCHEN regnen?",
      "4  ?            ?      ?                         -     Lost",
  };
  EXPECT_EQ(casebook_lines(kCasebook, {}), expected);
}

// Numbers are right-aligned to the widest; a casebook of ten has two places.
TEST(CasebookListing, NumbersAlignToTheWidest) {
  std::vector<AafRecord> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(kCasebook[0]);
  const std::vector<std::string> lines = casebook_lines(ten, {});
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 4), " 1  ");
  EXPECT_EQ(lines[9].substr(0, 4), "10  ");
  EXPECT_EQ(casebook_heading(10).substr(0, 4), " N  ");
}

// Words keep the records whose question or comments hold every one of them, in any case and
// with or without accents; the numbers stay those of the whole casebook.
TEST(CasebookListing, WordsNarrowTheListAsPlaceNamesAreMatched) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {{"rain"}, {"1"}},
      {{"RAIN", "will"}, {"1"}},
      {{"rain", "snow"}, {}},  // every word, not any
      {{"poured"}, {"1"}},     // an outcome's comment
      {{"munchen"}, {"3"}},    // without the accent
      {{"münchen"}, {"3"}},
      {{"MÜNCHEN", "Regnen"}, {"3"}},
      {{"einstein"}, {"2"}},          // the name of a record with no question comment
      {{"new york"}, {}},             // the place is not searched
      {{"'"}, {"1", "2", "3", "4"}},  // a word that folds to nothing
      {{"it"}, {"1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers;
    for (const std::string& line : casebook_lines(kCasebook, c.words))
      numbers.push_back(line.substr(0, 1));
    EXPECT_EQ(numbers, c.numbers) << ::testing::PrintToString(c.words);
  }
}

}  // namespace
}  // namespace zenqaro
