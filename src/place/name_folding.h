// Place names folded for comparison: "MÜNCHEN", "Munchen" and "münchen" compare equal, as do
// "Saint-Étienne" and "saint etienne". The gazetteer's keys are folded when it is built and a
// query when it is asked, both with this one routine and the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenqaro {

// What a character other than ASCII becomes: its folded text (lower case, accents taken off:
// "É" -> "e", "ß" -> "ss", "Ж" -> "ж"), empty for an accent of its own, or " " for a dash or a
// space. A character the table does not hold stays as it is.
class FoldTable {
 public:
  virtual ~FoldTable() = default;
  virtual std::optional<std::string_view> folded(uint32_t code_point) const = 0;
};

// Lower-case ASCII letters and digits kept; apostrophes, quotes and points dropped ("St. John's"
// -> "st johns"); other ASCII punctuation, dashes and blanks are one blank between words, none
// at the ends. Other characters go through the table; bytes that are not UTF-8 stay as they are.
std::string fold_name(std::string_view text, const FoldTable& table);

// The folded form of one ASCII character: itself in lower case, "" (dropped) or " " (a break
// between words). Used also for the table's own texts.
std::string_view fold_ascii(char c);

}  // namespace zenqaro
