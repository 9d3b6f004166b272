/*
 * Splits CSV text in one pass over its characters, with two flags as state: whether the scan is
 * inside quotes, and whether the current row has held anything besides its line end.
 */
#include "app/csv_rows.h"

namespace zenqaro {

std::vector<CsvRow> csv_rows(std::string_view text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  bool quoted = false, any = false;
  int line = 1;
  row.line = line;
  const auto end_field = [&] {
    row.fields.push_back(field);
    field.clear();
  };
  const auto end_row = [&] {
    end_field();
    // Only a truly empty line is dropped: a lone "" sets any and is kept as one empty field.
    const bool blank = row.fields.size() == 1 && row.fields[0].empty() && !any;
    if (!blank) rows.push_back(row);
    row = CsvRow{};
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      any = true;
      end_field();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
      row.line = ++line;
    } else {
      any = true;
      field += c;
    }
  }
  // Stores a last row that has no line end.
  if (any || !field.empty() || !row.fields.empty()) end_row();
  return rows;
}

}  // namespace zenqaro
