// Readable names for the cases of parametrized suites, so that ctest lists and a failure names
// a case by what it holds ("Reply_Minus12", "Sum370") instead of its raw bytes. Names hold only
// letters, digits and underscores.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace zenqaro::testing {

// A text spelt out: letters and digits kept, every other character as a word of its own.
inline std::string readable(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += "Sp"; break;
      case '.': name += "Pt"; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case ',': name += "Comma"; break;
      case '"': name += "Quote"; break;
      case '#': name += "Hash"; break;
      case '\t': name += "Tab"; break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "X%02X", u);
        name += hex;
      }
    }
  }
  return name;
}

// A number spelt out: "Minus12", "5Pt5", "Minus0" for negative zero.
inline std::string readable(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", std::fabs(value));
  return (std::signbit(value) ? "Minus" : "") + readable(text);
}

}  // namespace zenqaro::testing
