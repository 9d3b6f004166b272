// Upper and lower case of the plain letters A..Z. Every other byte stays as it is: the program's
// text is the PC's code page 437, whose accented letters (0x80 and above) keep their case, and
// the answer does not depend on the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace zenqaro {

constexpr char upper_case(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower_case(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = upper_case(c);
  return s;
}
inline std::string lower_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = lower_case(c);
  return s;
}

}  // namespace zenqaro
