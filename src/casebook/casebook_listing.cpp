/*
 * Turns casebook records into text lines for a list, and filters them by words. casebook_lines
 * tests each record with record_holds_words and hands those that pass to line_of, which takes the
 * moment, question and outcomes from the chart_record functions and sets them in fixed columns.
 * casebook_heading builds its line with the same widths, so a column changed in one must change in
 * the other. Nothing is kept between calls.
 */
#include "casebook/casebook_listing.h"

#include <string_view>

#include "casebook/aaf_numbers.h"
#include "casebook/chart_record.h"
#include "entry/entry_checks.h"
#include "place/gazetteer.h"
#include "platform/machine/cp437.h"

namespace zenqaro {

namespace {

constexpr size_t kPlaceColumns = 24;

// The number of characters of UTF-8 text (a byte that begins none counts as one).
size_t characters(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) {
    const std::optional<Utf8Character> ch = decode_utf8(text.substr(i));
    i += ch ? ch->length : 1;
  }
  return n;
}

// The text in exactly `columns` characters: cut with "…", or padded with blanks.
std::string in_columns(std::string_view text, size_t columns) {
  if (characters(text) <= columns)
    return std::string(text) + std::string(columns - characters(text), ' ');
  // One character is held back for the "…": with 24 columns, 23 characters are copied. Whole
  // characters are taken, so a multi-byte one is never split.
  std::string cut;
  size_t i = 0;
  for (size_t n = 0; n + 1 < columns; ++n) {
    const std::optional<Utf8Character> ch = decode_utf8(text.substr(i));
    const size_t length = ch ? ch->length : 1;
    cut += text.substr(i, length);
    i += length;
  }
  return cut + "…";
}

std::string right_aligned(const std::string& text, size_t width) {
  // Counts bytes, not characters, which is enough for the digits and the "N" it is given.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string angle_text(const AafAngle& a) {
  return std::to_string(a.degrees) + a.side + two_digits(a.minutes);
}

std::string place_text(const AafRecord& r) {
  if (r.place && r.country) return *r.place + ", " + *r.country;
  if (r.place) return *r.place;
  if (r.latitude && r.longitude) return angle_text(*r.latitude) + " " + angle_text(*r.longitude);
  if (r.country) return *r.country;
  return "?";
}

std::string line_of(const AafRecord& r, size_t number, size_t number_width) {
  std::string note, refusal;
  // The note and refusal are dropped: a record without a moment is still listed, with "?" for date
  // and time.
  const std::optional<RecordMoment> m = record_moment(r, note, refusal);
  std::string date = "?", time = "?";
  if (m) {
    date = two_digits(m->day) + " " + std::string(month_name(m->month)) + " " +
           std::to_string(m->year);
    time = two_digits(m->minutes / 60) + ":" + two_digits(m->minutes % 60);
  }
  const char houses = r.house_system ? letter_of(*r.house_system) : '-';
  std::string line = right_aligned(std::to_string(number), number_width) + "  " +
                     in_columns(date, 11) + "  " + in_columns(time, 5) + "  " +
                     in_columns(place_text(r), kPlaceColumns) + "  " + houses + "  " +
                     (record_outcomes(r).empty() ? ' ' : '+') + "  " + record_question(r);
  // An empty question leaves blanks at the end, and without an outcome the line then ends at the
  // house letter.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

bool record_holds_words(const AafRecord& record, const std::vector<std::string>& words) {
  std::string text = record_question(record);
  for (const AafLine& line : record.lines)
    if (line.kind == AafLine::Kind::kComment) text += " " + line.text;
  // Text and words go through the same folding, or they would not match.
  const std::string folded = fold_place_name(text);
  for (const std::string& word : words) {
    const std::string w = fold_place_name(word);
    if (!w.empty() && folded.find(w) == std::string::npos) return false;
  }
  return true;
}

std::vector<std::string> casebook_lines(const std::vector<AafRecord>& records,
                                        const std::vector<std::string>& words) {
  // The width comes from the whole casebook, not from the matches: 120 records give three columns
  // even when only record 7 is listed.
  const size_t width = std::to_string(records.size()).size();
  std::vector<std::string> lines;
  for (size_t i = 0; i < records.size(); ++i)
    if (record_holds_words(records[i], words)) lines.push_back(line_of(records[i], i + 1, width));
  return lines;
}

std::string casebook_heading(size_t count) {
  const size_t width = std::to_string(count).size();
  return right_aligned("N", width) + "  " + in_columns("DATE", 11) + "  " + in_columns("TIME", 5) +
         "  " + in_columns("PLACE", kPlaceColumns) + "  H  O  QUESTION";
}

}  // namespace zenqaro
