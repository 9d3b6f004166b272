/*
 * Wraps std::from_chars and std::to_chars, and finds a value's shortest text by writing it and
 * reading it back.
 */
#include "casebook/aaf_numbers.h"

#include <cstdio>

#include <charconv>
#include <cmath>

namespace zenqaro {

std::optional<double> read_decimal(std::string_view text) {
  // std::from_chars takes a minus sign but no plus.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops without an error at the first unusable character, so the end check refuses
  // "1.5x"; "inf" and "nan" do parse and fall to isfinite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string decimal_text(double value, int decimals) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // Fixed notation of 1e300 needs 301 digits, more than the buffer holds.
  if (error != std::errc()) return "*";
  std::string written(text, end);
  if (written.starts_with("-") && written.find_first_not_of("-0.") == std::string::npos)
    written.erase(0, 1);  // no "-0.000000"
  return written;
}

std::string shortest_decimal_text(double value, int most) {
  for (int decimals = 0; decimals < most; ++decimals) {
    const std::string text = decimal_text(value, decimals);
    // -5.5 is first written "-6", which reads back unequal, then "-5.5", which matches.
    if (read_decimal(text) == value) return text;
  }
  return decimal_text(value, most);
}

std::string two_digits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace zenqaro
