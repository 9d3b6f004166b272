// make_gazetteer: the build's step that turns Debian's libgeonames into the gazetteer block the
// program carries (gazetteer_format.h). The library keeps its cities as one compressed resource
// (some 24 000 cities of at least 15 000 people, with their IANA zone names) and their names in
// other languages as gettext catalogues keyed by the GeoNames id; unpacking and searching them
// takes some 20 ms, so it is done here once, and the program looks a name up in sorted keys.
//
// Usage: make_gazetteer OUTPUT [LOCALE_DIR]   (LOCALE_DIR: /usr/share/locale)
#include <geonames.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "place/gazetteer_format.h"
#include "place/name_folding.h"

namespace {

using namespace zenqaro;
namespace format = zenqaro::gazetteer_format;

// --- The folding table, from GLib's Unicode data ---------------------------------------------

// Letters that carry a stroke or are ligatures have no decomposition; they fold by hand.
const std::map<std::string, std::string>& unmarked_letters() {
  // The lookup comes after case folding, so lower-case letters are enough: "Ø" is first "ø" and
  // then "o".
  static const std::map<std::string, std::string> kLetters = {
      {"ø", "o"}, {"đ", "d"}, {"ð", "d"}, {"ł", "l"}, {"ħ", "h"},  {"ŧ", "t"}, {"ı", "i"},
      {"æ", "ae"}, {"œ", "oe"}, {"þ", "th"}, {"ƀ", "b"}, {"ƚ", "l"}, {"ɨ", "i"}, {"ʉ", "u"},
      {"ŀ", "l"}, {"ĸ", "k"},
  };
  return kLetters;
}

std::string utf8_of(gunichar c) {
  char buf[8];
  // GLib writes no NUL after the character, so the string is built from the returned length.
  const int n = g_unichar_to_utf8(c, buf);
  return std::string(buf, static_cast<size_t>(n));
}

// The folded text of one character: its compatibility decomposition without accents, in
// GLib's case folding, each ASCII character folded as fold_name folds it.
std::string folded_character(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  // An accent standing alone folds to nothing, so "e" followed by a combining acute gives the same
  // key as the single character "é".
  if (g_unichar_ismark(c)) return "";
  if (type == G_UNICODE_DASH_PUNCTUATION || type == G_UNICODE_SPACE_SEPARATOR ||
      type == G_UNICODE_CONNECT_PUNCTUATION)
    return " ";
  if (type == G_UNICODE_INITIAL_PUNCTUATION || type == G_UNICODE_FINAL_PUNCTUATION ||
      c == 0x02BC || c == 0x00B4 || c == 0x02B9 || c == 0x02BB)
    return "";  // quotes and the modifier apostrophes, dropped as ASCII's are
  const std::string one = utf8_of(c);
  // Decomposition puts the accents into characters of their own, which the loop below leaves out:
  // "é" becomes "e" and a mark, and only "e" is kept.
  gchar* decomposed = g_utf8_normalize(one.c_str(), -1, G_NORMALIZE_NFKD);
  if (decomposed == nullptr) return one;
  std::string bare;
  for (const gchar* p = decomposed; *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar d = g_utf8_get_char(p);
    if (!g_unichar_ismark(d)) bare += utf8_of(d);
  }
  g_free(decomposed);
  // Case folding can lengthen the text ("ß" becomes "ss"), so the result is again walked character
  // by character.
  gchar* folded = g_utf8_casefold(bare.c_str(), -1);
  std::string out;
  for (const gchar* p = folded; *p != '\0'; p = g_utf8_next_char(p)) {
    const std::string ch = utf8_of(g_utf8_get_char(p));
    // Decomposition can yield ASCII from a character that is not: the full-width "Ａ" becomes "A"
    // and then "a", and "…" becomes three points, which fold_ascii drops. Sending these through
    // fold_ascii keeps them equal to the same text typed in ASCII.
    if (ch.size() == 1) {
      const std::string_view ascii = fold_ascii(ch[0]);
      out += ascii;
    } else if (const auto hand = unmarked_letters().find(ch); hand != unmarked_letters().end()) {
      out += hand->second;
    } else {
      out += ch;
    }
  }
  g_free(folded);
  return out;
}

// The fold table as the maker uses it. Its entries also go into the block, so the keys folded here
// and the queries folded later by the program follow the same rules.
class MapFoldTable : public FoldTable {
 public:
  MapFoldTable() {
    // Latin (with its supplements and extensions), Greek, Cyrillic, Armenian, the Latin and
    // Greek extended blocks, general punctuation and the full-width forms.
    const std::pair<gunichar, gunichar> kRanges[] = {
        {0x00A0, 0x024F}, {0x0250, 0x02FF}, {0x0300, 0x036F}, {0x0370, 0x03FF}, {0x0400, 0x052F},
        {0x0531, 0x058F}, {0x1E00, 0x1EFF}, {0x1F00, 0x1FFF}, {0x2000, 0x206F}, {0xFF01, 0xFF5E}};
    for (const auto& [first, last] : kRanges) {
      for (gunichar c = first; c <= last; ++c) {
        if (!g_unichar_validate(c) || g_unichar_type(c) == G_UNICODE_UNASSIGNED) continue;
        std::string folded = folded_character(c);
        // Only characters that change are stored, since fold_name keeps a character the table does
        // not hold. A character that folds to nothing does change, and has an entry with an empty
        // text.
        if (folded != utf8_of(c)) table_.emplace(c, std::move(folded));
      }
    }
  }
  std::optional<std::string_view> folded(uint32_t code_point) const override {
    const auto it = table_.find(code_point);
    if (it == table_.end()) return std::nullopt;
    // The view points into the map's string, so it is good only as long as this table lives.
    return it->second;
  }
  const std::map<uint32_t, std::string>& entries() const { return table_; }

 private:
  std::map<uint32_t, std::string> table_;
};

// --- The names in other languages: gettext catalogues, msgid = GeoNames id -------------------

using Translations = std::map<std::string, std::set<std::string>>;

// Reads four bytes at any position, aligned or not, and throws when they would pass the end.
// `swapped` tells that the file has the other byte order from this machine.
uint32_t read_u32(const std::string& bytes, size_t at, bool swapped) {
  if (at + 4 > bytes.size()) throw std::runtime_error("catalogue cut short");
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return swapped ? __builtin_bswap32(v) : v;
}

std::string read_catalogue_text(const std::string& bytes, size_t table, uint32_t i, bool swapped) {
  // Each entry of a catalogue's table takes 8 bytes, the text's length and then its offset, so
  // entry 3 starts 24 bytes into the table.
  const uint32_t length = read_u32(bytes, table + 8 * size_t{i}, swapped);
  const uint32_t offset = read_u32(bytes, table + 8 * size_t{i} + 4, swapped);
  // The sum is made in size_t, so that two large 32-bit values do not wrap round and pass the
  // test.
  if (size_t{offset} + length > bytes.size()) throw std::runtime_error("catalogue text outside");
  return bytes.substr(offset, length);
}

void read_catalogue(const std::filesystem::path& path, Translations& into) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives no bytes here, and the first read_u32 then throws.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The magic number is read unswapped, because the order in which its bytes appear is what
  // settles `swapped` for all later reads.
  const uint32_t magic = read_u32(bytes, 0, false);
  bool swapped;
  if (magic == 0x950412de)
    swapped = false;
  else if (magic == 0xde120495)
    swapped = true;
  else
    throw std::runtime_error(path.string() + " is not a gettext catalogue");
  const uint32_t count = read_u32(bytes, 8, swapped);
  const uint32_t originals = read_u32(bytes, 12, swapped);
  const uint32_t translations = read_u32(bytes, 16, swapped);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string id = read_catalogue_text(bytes, originals, i, swapped);
    if (id.empty()) continue;  // the catalogue's header
    std::string name = read_catalogue_text(bytes, translations, i, swapped);
    // Names from all catalogues gather under one id, and the set keeps a spelling shared by
    // several languages once.
    if (!name.empty()) into[id].insert(std::move(name));
  }
}

Translations read_translations(const std::filesystem::path& locale_dir) {
  std::vector<std::filesystem::path> catalogues;
  std::error_code ec;
  // With the error code given, a directory that cannot be opened yields no entries instead of
  // throwing; the gazetteer then has only the library's own names.
  for (const auto& entry : std::filesystem::directory_iterator(locale_dir, ec)) {
    const auto path = entry.path() / "LC_MESSAGES" / "geonames.mo";
    if (std::filesystem::is_regular_file(path)) catalogues.push_back(path);
  }
  // Directory order is unspecified; sorting makes the catalogues be read in the same order on each
  // run.
  std::sort(catalogues.begin(), catalogues.end());
  Translations translations;
  for (const auto& path : catalogues) read_catalogue(path, translations);
  return translations;
}

// --- The block ------------------------------------------------------------------------------

class Texts {
 public:
  // This byte also keeps the section from being empty and has it end with a NUL from the start,
  // both of which the program's reader demands.
  Texts() { bytes_.push_back('\0'); }  // offset 0: the empty text
  // Gives the text's offset, storing equal texts once. The first text, say "ab", gets offset 1 and
  // takes three bytes with its NUL, so the next new one gets 4.
  uint32_t add(const std::string& text) {
    if (text.empty()) return 0;
    const auto [it, added] = offsets_.emplace(text, static_cast<uint32_t>(bytes_.size()));
    if (added) {
      bytes_ += text;
      bytes_.push_back('\0');
    }
    return it->second;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::map<std::string, uint32_t> offsets_;
};

struct Key {
  std::string text;
  uint32_t target;
  bool operator<(const Key& other) const {
    // Text comes first, which puts keys in the byte order the program's binary search relies on;
    // the target then brings exact duplicates together for std::unique.
    return std::tie(text, target) < std::tie(other.text, other.target);
  }
  bool operator==(const Key& other) const = default;
};

std::string text_of(const gchar* text) { return text == nullptr ? "" : text; }

// A child of the city's record: the GeoNames id and the region's code, which the library's
// accessors do not give; the record's layout is checked first.
std::string record_text(GeonamesCity* city, gsize child) {
  const gchar* text = nullptr;
  // "&s" lends a pointer into the record instead of a copy, so nothing is freed here, and the text
  // is copied before the record goes.
  g_variant_get_child(city, child, "&s", &text);
  return text_of(text);
}

// Records name each other by position in these vectors, so entries may only be added at the end: a
// later sort or removal of countries, regions or cities would break the numbers already handed
// out.
struct Block {
  std::vector<format::FoldRecord> folds;
  std::vector<format::CountryRecord> countries;
  std::vector<format::RegionRecord> regions;
  std::vector<format::CityRecord> cities;
  std::vector<format::KeyRecord> city_keys, area_keys;
  std::vector<format::IndexRecord> city_key_index, area_key_index;
  Texts texts, key_texts;
};

std::vector<format::KeyRecord> key_records(std::vector<Key> keys, Texts& texts,
                                           std::vector<format::IndexRecord>& index) {
  std::sort(keys.begin(), keys.end());
  // Several translations of a name often fold to the same text, which would give a city the same
  // key more than once.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<format::KeyRecord> records;
  for (const Key& k : keys) {
    // This test precedes the push, so the size is the coming key's number: 130 keys give entries
    // for 0, 64 and 128. Duplicates must be gone by now, or the numbers would be off.
    if (records.size() % format::kIndexStep == 0) {
      format::IndexRecord entry{};
      // At most kIndexPrefix bytes are copied; the zeroed entry supplies the NULs after a shorter
      // key.
      std::memcpy(entry.prefix, k.text.data(), std::min(k.text.size(), format::kIndexPrefix));
      entry.key = static_cast<uint32_t>(records.size());
      index.push_back(entry);
    }
    records.push_back({texts.add(k.text), k.target});
  }
  return records;
}

Block build_block(const std::filesystem::path& locale_dir) {
  Block block;
  const MapFoldTable table;
  // The map runs in ascending code points, the order in which the program searches the fold
  // records.
  for (const auto& [code_point, text] : table.entries())
    block.folds.push_back({code_point, block.texts.add(text)});
  const Translations translations = read_translations(locale_dir);
  // The library's own name, followed by any translations filed under `id`. Three kinds of id are
  // looked up: a city's GeoNames id, a country's code ("US"), and a region's code after its
  // country's ("US.IL").
  const auto names_of = [&](const std::string& id, const std::string& own) {
    std::vector<std::string> names{own};
    if (const auto it = translations.find(id); it != translations.end())
      names.insert(names.end(), it->second.begin(), it->second.end());
    return names;
  };

  std::map<std::string, uint32_t> country_index;
  // A region is known by country and region code together, since two countries may use the same
  // region code.
  std::map<std::pair<std::string, std::string>, uint32_t> region_index;
  std::vector<Key> city_keys, area_keys;
  const auto add_area_keys = [&](const std::vector<std::string>& names, uint32_t target) {
    for (const std::string& name : names) {
      std::string key = fold_name(name, table);
      if (!key.empty()) area_keys.push_back({std::move(key), target});
    }
  };

  const gint count = geonames_get_n_cities();
  if (count <= 0) throw std::runtime_error("libgeonames holds no cities");
  for (gint i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (city == nullptr) throw std::runtime_error("libgeonames gave no city " + std::to_string(i));
    // Children 0 and 2 are read below by position, so a record of any other layout stops the build
    // before a wrong field is taken for an id or a code.
    if (std::string_view(g_variant_get_type_string(city)) != "(sssssssudd)")
      throw std::runtime_error(std::string("libgeonames' city record has changed its layout: ") +
                               g_variant_get_type_string(city));
    const std::string id = record_text(city, 0);
    const std::string region_code = record_text(city, 2);
    const std::string name = text_of(geonames_city_get_name(city));
    const std::string region = text_of(geonames_city_get_state(city));
    const std::string country = text_of(geonames_city_get_country(city));
    const std::string code = text_of(geonames_city_get_country_code(city));
    const std::string zone = text_of(geonames_city_get_timezone(city));

    // The number offered is the size before the push below, so it is the position the new record
    // gets; for a country already known, emplace keeps its earlier number.
    auto [country_it, new_country] =
        country_index.emplace(code, static_cast<uint32_t>(block.countries.size()));
    if (new_country) {
      block.countries.push_back({block.texts.add(code), block.texts.add(country)});
      std::vector<std::string> names = names_of(code, country);
      names.push_back(code);
      // Marks the target as a country: number 3 becomes 0x80000003, while region 3 stays 3.
      add_area_keys(names, format::kCountryArea + country_it->second);
    }
    auto [region_it, new_region] = region_index.emplace(
        std::make_pair(code, region_code), static_cast<uint32_t>(block.regions.size()));
    // A region's name and keys are taken from the first city found in it; later cities only reuse
    // its number.
    if (new_region) {
      block.regions.push_back({country_it->second, block.texts.add(region)});
      std::vector<std::string> names = names_of(code + "." + region_code, region);
      // A region's letter code ("IL" for Illinois) is a name too; number codes are not.
      const bool letters = !region_code.empty() &&
                           std::all_of(region_code.begin(), region_code.end(),
                                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
      if (letters) names.push_back(region_code);
      add_area_keys(names, region_it->second);
    }

    // Taken before the push, so it is the record's own position and can serve as the target of its
    // keys.
    const auto index = static_cast<uint32_t>(block.cities.size());
    format::CityRecord record{};
    record.name = block.texts.add(name);
    record.region = region_it->second;
    record.country = country_it->second;
    record.zone = block.texts.add(zone);
    record.population = geonames_city_get_population(city);
    record.latitude = geonames_city_get_latitude(city);
    record.longitude = geonames_city_get_longitude(city);
    block.cities.push_back(record);
    for (const std::string& n : names_of(id, name)) {
      std::string key = fold_name(n, table);
      // A name that folds to nothing gets no key, as a query that folds to nothing finds no place.
      if (!key.empty()) city_keys.push_back({std::move(key), index});
    }
    // The texts taken from the record are copies by now, and nothing below this line in the loop
    // reads it.
    geonames_city_free(city);
  }
  block.city_keys = key_records(std::move(city_keys), block.key_texts, block.city_key_index);
  // City keys went in first, so their texts lie in key order; an area key with the same text as a
  // city key shares its bytes.
  block.area_keys = key_records(std::move(area_keys), block.key_texts, block.area_key_index);
  return block;
}

// Adds one section on an 8-byte boundary and tells where it lies. The header has 88 bytes and the
// records 8, 16 or 40, so the filling comes into play only if a record of another size is added.
template <typename Record>
format::Section append(std::string& out, const std::vector<Record>& records) {
  while (out.size() % 8 != 0) out.push_back('\0');
  const format::Section section{static_cast<uint32_t>(out.size()),
                                static_cast<uint32_t>(records.size())};
  out.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
  return section;
}

std::string serialise(const Block& block) {
  format::Header header{};
  std::memcpy(header.magic, format::kMagic, sizeof header.magic);
  // Room for the header is kept at the front but filled in last, since a section's offset is known
  // only once those before it are written.
  std::string out(sizeof header, '\0');
  header.folds = append(out, block.folds);
  header.countries = append(out, block.countries);
  header.regions = append(out, block.regions);
  header.cities = append(out, block.cities);
  header.city_keys = append(out, block.city_keys);
  header.city_key_index = append(out, block.city_key_index);
  header.area_keys = append(out, block.area_keys);
  header.area_key_index = append(out, block.area_key_index);
  // Texts need no alignment and follow the records directly; their count is in bytes and includes
  // the last NUL.
  for (auto [section, texts] : {std::pair{&header.texts, &block.texts},
                                std::pair{&header.key_texts, &block.key_texts}}) {
    *section = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(texts->bytes().size())};
    out += texts->bytes();
  }
  std::memcpy(out.data(), &header, sizeof header);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make_gazetteer OUTPUT [LOCALE_DIR]\n";
    return 2;
  }
  try {
    const Block block = build_block(argc == 3 ? argv[2] : "/usr/share/locale");
    const std::string bytes = serialise(block);
    // The block is written under another name and renamed when complete, so a failed run leaves an
    // existing OUTPUT as it was.
    const std::string temporary = std::string(argv[1]) + ".part";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << bytes;
      // Closing before the test brings out errors that appear only when the last buffered bytes
      // are written.
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, argv[1]);
    std::cout << "gazetteer: " << block.cities.size() << " cities, " << block.city_keys.size()
              << " names, " << bytes.size() << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "make_gazetteer: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
