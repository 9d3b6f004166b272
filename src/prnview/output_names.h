// The names of the files prnview writes: PREFIX-001.png, PREFIX-002.png, ... beside an optional
// PDF. prnview refuses to start when any page file of the prefix already exists, so that pages
// of two different prints are never mixed or overwritten.
#pragma once

#include <optional>
#include <string>

namespace zenqaro::prnview {

// "LPT1.PRN" -> "LPT1", "dir/wheel.prn" -> "dir/wheel", "noext" -> "noext".
std::string default_prefix(const std::string& input_path);
// The file of page `number` (from 1): PREFIX-001.png; four digits and more past page 999.
std::string page_file_name(const std::string& prefix, int number);
// The first existing file named PREFIX-<digits>.png, if any.
std::optional<std::string> existing_page_file(const std::string& prefix);

}  // namespace zenqaro::prnview
