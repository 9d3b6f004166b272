// Small pieces of plain text handling that the replies, the command line, the files and the
// pages share: the blanks around a text, and a text of digits.
#pragma once

#include <string_view>

namespace zenqaro {

// The text without the blanks (spaces) before and after it.
inline std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// True for one or more of the digits 0-9 and nothing else.
inline bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace zenqaro
