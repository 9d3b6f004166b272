#include "casebook/aaf_record.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "casebook/aaf_numbers.h"
#include "platform/machine/cp437.h"

namespace zenqaro {

namespace {

// --- Reading ----------------------------------------------------------------------------------

// The text of a line as UTF-8: well-formed UTF-8 characters as they are, every other byte read
// as a Latin-1 character.
std::string utf8_of_line(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      text += bytes[i++];
      continue;
    }
    if (const std::optional<Utf8Character> ch = decode_utf8(bytes.substr(i))) {
      text += bytes.substr(i, ch->length);
      i += ch->length;
      continue;
    }
    text += static_cast<char>(0xC0 | (byte >> 6));
    text += static_cast<char>(0x80 | (byte & 0x3F));
    ++i;
  }
  return text;
}

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> fields_of(std::string_view content) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = content.find(',');
    fields.push_back(trimmed(content.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    content.remove_prefix(comma + 1);
  }
}

// Field i of a chunk, or nothing when it is missing, empty or `*`.
std::optional<std::string_view> field(const std::vector<std::string_view>& fields, size_t i) {
  if (i >= fields.size() || fields[i].empty() || fields[i] == "*") return std::nullopt;
  return fields[i];
}

// A text field: control characters become blanks.
std::string text_field(std::string_view f) {
  std::string text(f);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Digits only (at most nine), as a whole number.
std::optional<int> digits(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int> signed_digits(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::optional<int> v = digits(s);
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

// Splits at every one of the separators.
std::vector<std::string_view> parts_of(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = s.find_first_of(separators);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// d.m.y (or d/m/y), the year with a sign if it has one.
std::optional<AafDate> read_date(std::string_view s) {
  const auto parts = parts_of(s, "./");
  if (parts.size() != 3) return std::nullopt;
  const auto day = digits(parts[0]), month = digits(parts[1]);
  const auto year = signed_digits(parts[2]);
  if (!day || !month || !year || *day < 1 || *day > 31 || *month < 1 || *month > 12 ||
      std::abs(*year) > 99999)
    return std::nullopt;
  return AafDate{*day, *month, *year};
}

// hh:mm or hh:mm:ss (a point may stand for a colon).
std::optional<AafClock> read_clock(std::string_view s) {
  const auto parts = parts_of(s, ":.");
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const auto h = digits(parts[0]), m = digits(parts[1]);
  const auto sec = parts.size() == 3 ? digits(parts[2]) : std::optional<int>(0);
  if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) return std::nullopt;
  return AafClock{*h, *m, *sec};
}

// 40n43, 40N43, 40n43:30, 40n43'30" (sides `sides`, degrees up to `most`).
std::optional<AafAngle> read_angle(std::string_view s, std::string_view sides, int most) {
  const size_t at = s.find_first_not_of("0123456789");
  if (at == std::string_view::npos || at == 0 || at > 3) return std::nullopt;
  const char side = lower(s[at]);
  if (sides.find(side) == std::string_view::npos) return std::nullopt;
  const auto degrees = digits(s.substr(0, at));
  std::string_view rest = s.substr(at + 1);
  if (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
  const size_t mark = rest.find_first_of(":'");
  const std::string_view minutes_text = rest.substr(0, mark);
  const std::optional<int> minutes = minutes_text.empty() ? 0 : digits(minutes_text);
  const std::optional<int> seconds =
      mark == std::string_view::npos ? std::optional<int>(0) : digits(rest.substr(mark + 1));
  if (!degrees || !minutes || !seconds || minutes_text.size() > 2 || *minutes > 59 || *seconds > 59)
    return std::nullopt;
  const AafAngle angle{*degrees, *minutes, *seconds, side};
  if (angle.degrees * 3600 + angle.minutes * 60 + angle.seconds > most * 3600) return std::nullopt;
  return angle;
}

// 5hw00, 1he00, 5hw (no minutes).
std::optional<AafZone> read_zone(std::string_view s) {
  const size_t h = s.find_first_of("hH");
  if (h == std::string_view::npos || h + 1 >= s.size()) return std::nullopt;
  const char side = lower(s[h + 1]);
  if (side != 'w' && side != 'e') return std::nullopt;
  const auto hours = digits(s.substr(0, h));
  const std::string_view minutes_text = s.substr(h + 2);
  const std::optional<int> minutes = minutes_text.empty() ? 0 : digits(minutes_text);
  if (!hours || !minutes || *hours > 23 || *minutes > 59 || minutes_text.size() > 2)
    return std::nullopt;
  return AafZone{*hours, *minutes, side};
}

std::optional<char> read_summer_time(std::string_view s) {
  if (s == "0" || s == "1") return s[0];
  if (s == "L" || s == "l") return 'L';
  return std::nullopt;
}

std::optional<HouseSystem> read_house_letter(std::string_view s) {
  if (s.size() != 1) return std::nullopt;
  switch (s[0]) {
    case 'P':
    case 'p': return HouseSystem::kPlacidus;
    case 'K':
    case 'k': return HouseSystem::kKoch;
    case 'R':
    case 'r': return HouseSystem::kRegiomontanus;
    default: return std::nullopt;
  }
}

// Reads field i with `read` into `target`; a field written but not readable is listed.
template <typename T, typename Read>
void take(AafRecord& record, const std::vector<std::string_view>& fields, size_t i,
          const char* name, std::optional<T>& target, Read read) {
  const std::optional<std::string_view> f = field(fields, i);
  if (!f) return;
  target = read(*f);
  if (!target) record.unread_fields[name] = text_field(*f);
}

// A text field: control characters become blanks, and blanks around it go (also those that
// were control characters).
void take_text(const std::vector<std::string_view>& fields, size_t i,
               std::optional<std::string>& target) {
  const std::optional<std::string_view> f = field(fields, i);
  if (!f) return;
  const std::string text = text_field(*f);
  const std::string_view t = trimmed(text);
  if (!t.empty() && t != "*") target = std::string(t);
}

void read_a93(AafRecord& r, const std::vector<std::string_view>& f) {
  take_text(f, 0, r.name);
  take_text(f, 1, r.first_name);
  take_text(f, 2, r.type);
  take(r, f, 3, "date", r.date, read_date);
  take(r, f, 4, "time", r.time, read_clock);
  take_text(f, 5, r.place);
  take_text(f, 6, r.country);
}

void read_b93(AafRecord& r, const std::vector<std::string_view>& f) {
  take(r, f, 0, "julian day", r.julian_day, [](std::string_view s) {
    const std::optional<double> v = read_decimal(s);
    return v && std::fabs(*v) < 1e9 ? v : std::nullopt;
  });
  take(r, f, 1, "latitude", r.latitude, [](std::string_view s) { return read_angle(s, "ns", 90); });
  take(r, f, 2, "longitude", r.longitude,
       [](std::string_view s) { return read_angle(s, "we", 180); });
  take(r, f, 3, "zone", r.zone, read_zone);
  take(r, f, 4, "summer time", r.summer_time, read_summer_time);
}

void read_zq1(AafRecord& r, const std::vector<std::string_view>& f) {
  take(r, f, 0, "houses", r.house_system, read_house_letter);
  take_text(f, 1, r.cast_at);
  take(r, f, 2, "exact zone", r.exact_zone, [](std::string_view s) {
    const std::optional<double> v = read_decimal(s);
    return v && std::fabs(*v) <= 24 ? v : std::nullopt;
  });
}

// One line of the text: its bytes without the line end, and where the next line starts.
struct TextLine {
  std::string_view bytes;
  size_t begin = 0, next = 0;
  std::string_view line_end;
};

TextLine line_at(std::string_view text, size_t begin) {
  const size_t eol = text.find_first_of("\r\n", begin);
  TextLine line;
  line.begin = begin;
  if (eol == std::string_view::npos) {
    line.bytes = text.substr(begin);
    line.next = text.size();
    return line;
  }
  line.bytes = text.substr(begin, eol - begin);
  const size_t end_length = text.compare(eol, 2, "\r\n") == 0 ? 2 : 1;
  line.line_end = text.substr(eol, end_length);
  line.next = eol + end_length;
  return line;
}

// The chunk's ID in upper case ("" for `#:`), and the text after its colon; nothing for a line
// that is no chunk.
struct Chunk {
  std::string id;
  std::string_view content;
};
std::optional<Chunk> chunk_of(std::string_view line) {
  if (line.empty() || line[0] != '#') return std::nullopt;
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon > 17) return std::nullopt;
  Chunk chunk;
  for (char c : line.substr(1, colon - 1)) {
    const bool id_char =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!id_char) return std::nullopt;
    chunk.id += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  chunk.content = line.substr(colon + 1);
  return chunk;
}

// The records as they are read, with what each has had.
class RecordReader {
 public:
  // One chunk line: `text` is the chunk's content and `whole` the whole line, in UTF-8.
  void chunk_line(const TextLine& line, const Chunk& chunk, const std::string& text,
                  const std::string& whole) {
    if (chunk.id == "A93") {
      start(line);
      read_a93(records_.back(), fields_of(text));
    } else if (chunk.id == "B93") {
      if (records_.empty() || has_b93_) start(line);
      has_b93_ = true;
      read_b93(records_.back(), fields_of(text));
    } else if (records_.empty()) {
      return;  // a chunk before the first record belongs to none
    } else if (chunk.id == "ZQ1" && !has_zq1_) {
      // The first one that holds anything; one of nothing but `*` holds nothing to keep.
      AafRecord& r = records_.back();
      read_zq1(r, fields_of(text));
      has_zq1_ = r.house_system || r.cast_at || r.exact_zone;
    } else if (chunk.id == "COM") {
      records_.back().lines.push_back({AafLine::Kind::kComment, text_field(text)});
    } else {
      // Another program's chunk, a second one of a kind the record has, a `#:` comment line.
      records_.back().lines.push_back({AafLine::Kind::kOther, whole});
    }
    // A new line goes after the record's last chunk; `#:` lines after it may well introduce
    // the next record.
    if (chunk.id.empty()) return;
    AafRecord& r = records_.back();
    r.insert_at = line.next;
    r.ends_open = line.line_end.empty();
  }

  std::vector<AafRecord> finish(size_t text_end) {
    if (!records_.empty()) records_.back().end = text_end;
    return std::move(records_);
  }

 private:
  void start(const TextLine& line) {
    if (!records_.empty()) records_.back().end = line.begin;
    records_.emplace_back();
    AafRecord& r = records_.back();
    r.begin = line.begin;
    if (!line.line_end.empty()) r.line_end = std::string(line.line_end);
    has_b93_ = has_zq1_ = false;
  }

  std::vector<AafRecord> records_;
  bool has_b93_ = false, has_zq1_ = false;
};

// --- Writing ----------------------------------------------------------------------------------

// A text field as the format lets it stand: no comma, no line end or control character, no
// blanks around it, and `*` when nothing is left.
std::string written_text(const std::optional<std::string>& value) {
  if (!value) return "*";
  std::string text = *value;
  for (char& c : text) {
    if (c == ',') c = ';';
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  const std::string_view t = trimmed(text);
  return t.empty() ? "*" : std::string(t);
}


std::string written_date(const std::optional<AafDate>& d) {
  if (!d) return "*";
  return std::to_string(d->day) + "." + std::to_string(d->month) + "." + std::to_string(d->year);
}

std::string written_clock(const std::optional<AafClock>& t) {
  if (!t) return "*";
  std::string text = two_digits(t->hours) + ":" + two_digits(t->minutes);
  if (t->seconds != 0) text += ":" + two_digits(t->seconds);
  return text;
}

std::string written_angle(const std::optional<AafAngle>& a) {
  if (!a) return "*";
  std::string text = std::to_string(a->degrees) + a->side + two_digits(a->minutes);
  if (a->seconds != 0) text += ":" + two_digits(a->seconds);
  return text;
}

std::string written_zone(const std::optional<AafZone>& z) {
  if (!z) return "*";
  return std::to_string(z->hours) + "h" + z->side + two_digits(z->minutes);
}

// A comment's or another line's text on one line.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

std::vector<AafRecord> read_aaf(std::string_view text) {
  RecordReader reader;
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < text.size()) {
    const TextLine line = line_at(text, at);
    at = line.next;
    const std::optional<Chunk> chunk = chunk_of(line.bytes);
    if (!chunk) continue;  // a line that is no chunk: a blank line, text of no kind
    reader.chunk_line(line, *chunk, utf8_of_line(chunk->content), utf8_of_line(line.bytes));
  }
  return reader.finish(text.size());
}

std::string aaf_text(const AafRecord& r) {
  std::string text;
  text += "#A93:" + written_text(r.name) + "," + written_text(r.first_name) + "," +
          written_text(r.type) + "," + written_date(r.date) + "," + written_clock(r.time) + "," +
          written_text(r.place) + "," + written_text(r.country) + "\n";
  text += "#B93:" + (r.julian_day ? decimal_text(*r.julian_day, 6) : "*") + "," +
          written_angle(r.latitude) + "," + written_angle(r.longitude) + "," +
          written_zone(r.zone) + "," + (r.summer_time ? std::string(1, *r.summer_time) : "*") +
          "\n";
  if (r.house_system || r.cast_at || r.exact_zone) {
    text +=
        "#ZQ1:" + (r.house_system ? std::string(1, letter_of(*r.house_system)) : std::string("*")) +
        "," + written_text(r.cast_at) + "," +
        (r.exact_zone ? shortest_decimal_text(*r.exact_zone, 6) : "*") + "\n";
  }
  for (const AafLine& line : r.lines) {
    if (line.kind == AafLine::Kind::kComment)
      text += "#COM:" + one_line(line.text) + "\n";
    else
      text += one_line(line.text) + "\n";
  }
  return text;
}

}  // namespace zenqaro
