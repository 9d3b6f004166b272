#include "casebook/casebook_listing.h"

#include <cstring>
#include <string_view>

#include "casebook/chart_record.h"
#include "place/gazetteer_block.h"
#include "place/gazetteer_format.h"
#include "place/name_folding.h"
#include "platform/machine/cp437.h"

namespace zenqaro {

namespace {

constexpr size_t kPlaceColumns = 24;
constexpr std::string_view kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The folds of the gazetteer's own table, so that the casebook's words fold exactly as place
// names do. A damaged block folds nothing beyond ASCII.
class GazetteerFolds : public FoldTable {
 public:
  GazetteerFolds() : block_(gazetteer_block()) {
    namespace format = gazetteer_format;
    format::Header header{};
    if (block_.size() < sizeof header ||
        std::memcmp(block_.data(), format::kMagic, sizeof format::kMagic) != 0)
      return;
    std::memcpy(&header, block_.data(), sizeof header);
    const auto fits = [&](const format::Section& s, size_t size) {
      return s.offset <= block_.size() && (block_.size() - s.offset) / size >= s.count;
    };
    if (!fits(header.folds, sizeof(format::FoldRecord)) || !fits(header.texts, 1) ||
        header.texts.count == 0 || block_[header.texts.offset + header.texts.count - 1] != '\0')
      return;
    folds_ = header.folds;
    texts_ = header.texts;
  }

  std::optional<std::string_view> folded(uint32_t code_point) const override {
    uint32_t low = 0, high = folds_.count;
    while (low < high) {
      const uint32_t mid = low + (high - low) / 2;
      gazetteer_format::FoldRecord r{};
      std::memcpy(&r, block_.data() + folds_.offset + size_t{mid} * sizeof r, sizeof r);
      if (r.code_point == code_point) {
        if (r.text >= texts_.count) return std::nullopt;
        return std::string_view(block_.data() + texts_.offset + r.text);
      }
      if (r.code_point < code_point)
        low = mid + 1;
      else
        high = mid;
    }
    return std::nullopt;
  }

 private:
  std::string_view block_;
  gazetteer_format::Section folds_{}, texts_{};
};

const FoldTable& folds() {
  static const GazetteerFolds kFolds;
  return kFolds;
}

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
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string two_digits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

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
  const std::optional<RecordMoment> m = record_moment(r, note, refusal);
  std::string date = "?", time = "?";
  if (m) {
    date = two_digits(m->day) + " " + std::string(kMonthNames.substr(3 * (m->month - 1), 3)) + " " +
           std::to_string(m->year);
    time = two_digits(m->minutes / 60) + ":" + two_digits(m->minutes % 60);
  }
  const char houses = r.house_system ? letter_of(*r.house_system) : '-';
  std::string line = right_aligned(std::to_string(number), number_width) + "  " +
                     in_columns(date, 11) + "  " + in_columns(time, 5) + "  " +
                     in_columns(place_text(r), kPlaceColumns) + "  " + houses + "  " +
                     (record_outcomes(r).empty() ? ' ' : '+') + "  " + record_question(r);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

bool record_holds_words(const AafRecord& record, const std::vector<std::string>& words) {
  std::string text = record_question(record);
  for (const AafLine& line : record.lines)
    if (line.kind == AafLine::Kind::kComment) text += " " + line.text;
  const std::string folded = fold_name(text, folds());
  for (const std::string& word : words) {
    const std::string w = fold_name(word, folds());
    if (!w.empty() && folded.find(w) == std::string::npos) return false;
  }
  return true;
}

std::vector<std::string> casebook_lines(const std::vector<AafRecord>& records,
                                        const std::vector<std::string>& words) {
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
