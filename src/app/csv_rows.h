// The rows of a CSV text (a batch of charts): fields separated by commas, a field in double
// quotes may hold commas, line ends and doubled quotes; CR LF or LF ends a row; blank lines are
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zenqaro {

struct CsvRow {
  int line = 0;  // the text line the row starts on, from 1
  std::vector<std::string> fields;
};

// Every row; nothing is refused, a quote that never closes runs to the end of the text.
std::vector<CsvRow> csv_rows(std::string_view text);

}  // namespace zenqaro
