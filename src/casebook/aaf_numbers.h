// Decimal numbers of the records, read and written the same way whatever the user's locale
// (a locale's decimal comma would split a field).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenqaro {

// The whole text as one finite decimal number ("2448137.322917", "-5.5", "+1", "1e3"); nothing
// for anything else.
std::optional<double> read_decimal(std::string_view text);

// The value with exactly `decimals` decimals: 2448137.322917.
std::string decimal_text(double value, int decimals);

// The value with as few decimals (up to `most`) as read back as it, else with `most`: 5, -5.5,
// 4.933889.
std::string shortest_decimal_text(double value, int most);

// A whole number below 100 in two digits, a leading zero below 10: 05, 43.
std::string two_digits(int n);

}  // namespace zenqaro
