// Numbers as the program writes and reads them: free-form numbers, pictured numbers, and the
// number reader used for typed replies and OPTIONS.FIL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zenqaro {

// Free form: a blank (or "-"), the digits, one blank: 13 -> " 13 ", -5 -> "-5 ", 5.5 -> " 5.5 ",
// 0.25 -> " .25 ".
std::string free_form_number(double value);
// The same without the trailing blank (a number turned into text).
std::string number_string(double value);

// A picture of "#" with an optional ".", e.g. "##.##", "###.##", "##", "##.#": the value rounded
// to the picture's decimals (an exact half to the even neighbour) and right-aligned in the
// field; a value too wide for the field is written whole after a "%".
std::string picture_number(std::string_view picture, double value);

struct NumberRead {
  double value = 0;
  bool found = false;     // at least one digit was read
  size_t length = 0;      // characters consumed, blanks included
};
// Reads a number from the start of the text: blanks are ignored anywhere, then a sign, digits,
// a decimal point and an exponent with E or D; reading stops at the first character that cannot
// continue the number. No number at all gives 0.
NumberRead read_number_prefix(std::string_view text);
inline double read_number(std::string_view text) { return read_number_prefix(text).value; }

}  // namespace zenqaro
