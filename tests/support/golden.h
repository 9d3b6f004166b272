// Golden files: the checked output of a run, compared byte for byte. They are rewritten only on
// purpose, with ZENQARO_UPDATE_GOLDENS=1 (scripts/update-goldens.sh), and their diffs are read
// before they are committed. A test that rewrote one is reported skipped, never passed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace zenqaro::testing {

inline void expect_golden(const std::string& path, const std::string& actual) {
  const char* update = std::getenv("ZENQARO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    out.close();
    ASSERT_TRUE(out.good()) << "could not rewrite golden file " << path;
    GTEST_SKIP() << "rewrote " << path << ": read its diff before committing it";
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path
                         << " (make it with ZENQARO_UPDATE_GOLDENS=1 and check it)";
  const std::string expected((std::istreambuf_iterator<char>(in)), {});
  if (expected == actual) return;
  // Point at the first line that differs.
  size_t line = 1, i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
    if (expected[i] == '\n') ++line;
    ++i;
  }
  const auto line_at = [](const std::string& s, size_t pos) {
    const size_t start = s.rfind('\n', pos == 0 ? 0 : pos - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return s.substr(from, s.find('\n', from) - from);
  };
  ADD_FAILURE() << path << " differs at line " << line << "\n  expected: " << line_at(expected, i)
                << "\n  actual:   " << line_at(actual, i);
}

}  // namespace zenqaro::testing
