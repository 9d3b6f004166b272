/*
 * Builds page file names from a prefix and searches the prefix's folder for one already there,
 * accepting any run of digits and not just the zero-padded form that page_file_name writes.
 */
#include "prnview/output_names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zenqaro::prnview {

namespace fs = std::filesystem;

std::string default_prefix(const std::string& input_path) {
  const fs::path path(input_path);
  // Only the last extension goes: "a.b.prn" gives "a.b". A name like ".prn" counts as having no
  // extension and stays whole.
  if (!path.has_extension() || path.stem().empty()) return input_path;
  return (path.parent_path() / path.stem()).string();
}

std::string page_file_name(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return prefix + "-" + digits + ".png";
}

std::optional<std::string> existing_page_file(const std::string& prefix) {
  const fs::path path(prefix);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string start = path.filename().string() + "-";
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The strict comparison demands at least one digit: with prefix "wheel", the name "wheel-.png"
    // has 10 characters, 6 + 4, and is passed over.
    if (name.size() <= start.size() + 4 || name.compare(0, start.size(), start) != 0) continue;
    if (name.compare(name.size() - 4, 4, ".png") != 0) continue;
    const std::string number = name.substr(start.size(), name.size() - start.size() - 4);
    if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return (path.parent_path() / name).string();
    }
  }
  return std::nullopt;
}

}  // namespace zenqaro::prnview
