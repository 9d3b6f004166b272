// Number text: the reader of typed replies and OPTIONS.FIL, free-form numbers and pictures.
#include "platform/machine/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include "support/case_names.h"

namespace zenqaro {
namespace {

struct ReadCase {
  std::string text;
  double value;
  bool found;
  size_t length;  // characters that belong to the number
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const ReadCase& c) {
  using namespace zenqaro::testing;
  return "Read_" + readable(c.text);
}
void PrintTo(const ReadCase& c, std::ostream* os) { *os << label(c); }

class PlatformNumberReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlatformNumberReader, ReadsTheNumberAtTheStart) {
  const ReadCase& c = GetParam();
  const NumberRead r = read_number_prefix(c.text);
  EXPECT_DOUBLE_EQ(r.value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(r.found, c.found) << '"' << c.text << '"';
  if (c.found) {
    EXPECT_EQ(r.length, c.length) << '"' << c.text << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatformNumberReader,
    ::testing::Values(
        ReadCase{"5.5", 5.5, true, 3}, ReadCase{"  -12", -12, true, 5}, ReadCase{"+7", 7, true, 2},
        // blanks are ignored anywhere, also inside the digits, after the sign and around E
        ReadCase{"1 2 3", 123, true, 5}, ReadCase{"- 5", -5, true, 3}, ReadCase{"1 E 2", 100, true, 5},
        ReadCase{"\t8.5", 8.5, true, 4},
        // a point with or without digits on either side
        ReadCase{".25", 0.25, true, 3}, ReadCase{"5.", 5, true, 2}, ReadCase{"-.5", -0.5, true, 3},
        // exponents with E or D, either case, with a sign
        ReadCase{"1E3", 1000, true, 3}, ReadCase{"2.5D-2", 0.025, true, 6}, ReadCase{"1e+2", 100, true, 4},
        ReadCase{"3d1", 30, true, 3},
        // an exponent letter without digits is taken, and means no exponent
        ReadCase{"7E", 7, true, 2}, ReadCase{"7E+", 7, true, 3}, ReadCase{"7E+x", 7, true, 3},
        // reading stops at the first character that cannot continue the number
        ReadCase{"5.5 ; comment", 5.5, true, 3}, ReadCase{"12AB", 12, true, 2}, ReadCase{"1.5.3", 1.5, true, 3},
        ReadCase{"1-2", 1, true, 1}, ReadCase{"4,5", 4, true, 1},
        // no number at all gives 0
        ReadCase{"", 0, false, 0}, ReadCase{"   ", 0, false, 0}, ReadCase{"abc", 0, false, 0},
        ReadCase{".", 0, false, 0}, ReadCase{"-", 0, false, 0}, ReadCase{"+-5", 0, false, 0},
        ReadCase{"E5", 0, false, 0}),
    [](const auto& info) { return label(info.param); });

TEST(PlatformNumberReader, OverflowGivesTheLargestNumberWithItsSign) {
  EXPECT_EQ(read_number("1E999"), DBL_MAX);
  EXPECT_EQ(read_number("-1D999"), -DBL_MAX);
  EXPECT_EQ(read_number("1E-999"), 0.0);
}

TEST(PlatformNumberReader, OnlyTheFirstSevenCharactersOfAnOptionsLineCount) {
  // OPTIONS.FIL reads the first 7 characters of a line; the reader sees only those.
  const std::string line = "12.3456789 degrees";
  EXPECT_DOUBLE_EQ(read_number(std::string_view(line).substr(0, 7)), 12.3456);
}

struct TextCase {
  double value;
  std::string text;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const TextCase& c) {
  using namespace zenqaro::testing;
  return "Value_" + readable(c.value);
}
void PrintTo(const TextCase& c, std::ostream* os) { *os << label(c); }

class PlatformFreeForm : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlatformFreeForm, SignOrBlankDigitsAndOneBlank) {
  EXPECT_EQ(free_form_number(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformFreeForm,
                         ::testing::Values(TextCase{13, " 13 "}, TextCase{-5, "-5 "}, TextCase{0, " 0 "},
                                           TextCase{-0.0, " 0 "}, TextCase{5.5, " 5.5 "},
                                           TextCase{0.25, " .25 "}, TextCase{-0.25, "-.25 "},
                                           TextCase{122.07, " 122.07 "}, TextCase{1e20, " 1D+20 "},
                                           TextCase{-1.5e-7, "-1.5D-07 "}),
    [](const auto& info) { return label(info.param); });

TEST(PlatformFreeForm, NumberStringHasNoTrailingBlank) {
  EXPECT_EQ(number_string(13), " 13");
  EXPECT_EQ(number_string(-0.5), "-.5");
}

struct PictureCase {
  std::string picture;
  double value;
  std::string text;
};

// The case by what it holds, for its test name and for failure messages.
std::string label(const PictureCase& c) {
  using namespace zenqaro::testing;
  return readable(c.picture) + "_" + readable(c.value);
}
void PrintTo(const PictureCase& c, std::ostream* os) { *os << label(c); }

class PlatformPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PlatformPicture, RoundsAndAlignsInTheField) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(picture_number(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatformPicture,
    ::testing::Values(
        PictureCase{"##.##", 5.5, " 5.50"}, PictureCase{"##.##", 0.5, " 0.50"},
        PictureCase{"###.##", 12.345678, " 12.35"}, PictureCase{"##", 7, " 7"}, PictureCase{"##", 7.6, " 8"},
        PictureCase{"##.#", 3.14159, " 3.1"}, PictureCase{"##.##", -5.5, "-5.50"},
        // an exact half goes to the even neighbour
        PictureCase{"##", 2.5, " 2"}, PictureCase{"##", 3.5, " 4"}, PictureCase{"##.##", 0.125, " 0.12"},
        PictureCase{"##.##", 0.375, " 0.38"},
        // decided on the exact binary value: 2.675 is stored a little below the half
        PictureCase{"##.##", 2.675, " 2.67"}, PictureCase{"##.#", 0.25, " 0.2"},
        // too wide for the field: the whole value after "%"
        PictureCase{"##.##", 123.456, "%123.46"}, PictureCase{"##", 100, "%100"},
        PictureCase{"##.##", 99.996, "%100.00"}, PictureCase{"##.##", -10.5, "%-10.50"},
        // a picture without digits before the point has no room for a zero there
        PictureCase{".##", 0.5, ".50"}),
    [](const auto& info) { return label(info.param); });

}  // namespace
}  // namespace zenqaro
