#include "platform/machine/ascii_case.h"

#include <gtest/gtest.h>

namespace zenqaro {
namespace {

// Only A..Z and a..z change: the neighbours of both ranges stay, and so do the code page's
// letters above 0x7F (0x94 o-umlaut, 0x99 O-umlaut, 0xE1 sharp s) and the bytes 0xC0..0xFF that
// a Latin-1 locale would change.
TEST(AsciiCase, OnlyThePlainLettersChange) {
  const std::string text = "@AZ[`az{ 09\x94\x99\xE1\xC9\xE9 Zenqaro";
  EXPECT_EQ(upper_case(text), "@AZ[`AZ{ 09\x94\x99\xE1\xC9\xE9 ZENQARO");
  EXPECT_EQ(lower_case(text), "@az[`az{ 09\x94\x99\xE1\xC9\xE9 zenqaro");
  EXPECT_EQ(upper_case('m'), 'M');
  EXPECT_EQ(lower_case('M'), 'm');
  EXPECT_EQ(upper_case('\xE9'), '\xE9');
}

}  // namespace
}  // namespace zenqaro
