/*
 * Answers place-name queries by binary search over sorted tables in one read-only block of bytes.
 * The public functions reach it through one shared view, built and checked on first use, which
 * throws std::runtime_error when the block is damaged. Query text is first folded with the block's
 * own fold table; the folded name is then looked up among the sorted keys, the keys give city
 * numbers, and each number is turned into a GazetteerPlace that owns its strings. Areas go through
 * a second key table, and their target sets filter the cities.
 */
#include "place/gazetteer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>

#include "place/gazetteer_block.h"
#include "place/gazetteer_format.h"
#include "place/name_folding.h"

namespace zenqaro {

namespace {

namespace format = gazetteer_format;

// The block read in place: every section is checked to lie inside it once, and records are
// copied out of it, since the block's bytes need not be aligned for them.
class GazetteerView : public FoldTable {
 public:
  // The size test has to come before the header is copied, and the header before the section
  // checks, which read it. The view doesn't own the bytes, so the block must outlive it.
  explicit GazetteerView(std::string_view block) : block_(block) {
    if (block.size() < sizeof header_ ||
        std::memcmp(block.data(), format::kMagic, sizeof format::kMagic) != 0)
      throw std::runtime_error("the program's gazetteer is damaged");
    std::memcpy(&header_, block.data(), sizeof header_);
    check(header_.folds, sizeof(format::FoldRecord));
    check(header_.countries, sizeof(format::CountryRecord));
    check(header_.regions, sizeof(format::RegionRecord));
    check(header_.cities, sizeof(format::CityRecord));
    check(header_.city_keys, sizeof(format::KeyRecord));
    check(header_.city_key_index, sizeof(format::IndexRecord));
    check(header_.area_keys, sizeof(format::KeyRecord));
    check(header_.area_key_index, sizeof(format::IndexRecord));
    for (const format::Section& texts : {header_.texts, header_.key_texts}) {
      check(texts, 1);
      // The closing NUL bounds every text in the section: text_in gives only a start, and the
      // string_view finds its length by running to the next NUL.
      if (texts.count == 0 || block_[texts.offset + texts.count - 1] != '\0')
        throw std::runtime_error("the program's gazetteer is damaged");
    }
  }

  // A sorted set of keys and its index.
  struct Keys {
    format::Section keys, index;
  };
  Keys city_keys() const { return {header_.city_keys, header_.city_key_index}; }
  Keys area_keys() const { return {header_.area_keys, header_.area_key_index}; }

  // Record has to be trivially copyable, as it is filled byte by byte. The range test also covers
  // numbers read from the block itself, such as a city's region or a key's text offset.
  template <typename Record>
  Record record(const format::Section& section, uint32_t i) const {
    if (i >= section.count) throw std::runtime_error("the program's gazetteer is damaged");
    Record r;
    std::memcpy(&r, block_.data() + section.offset + size_t{i} * sizeof(Record), sizeof r);
    return r;
  }

  std::string_view text(uint32_t offset) const { return text_in(header_.texts, offset); }

  // Binary search over the half-open range [low, high), so the fold records must be sorted by code
  // point. Nothing is returned for a code point without a record, which differs from a record
  // whose text is empty.
  std::optional<std::string_view> folded(uint32_t code_point) const override {
    uint32_t low = 0, high = header_.folds.count;
    while (low < high) {
      const uint32_t mid = low + (high - low) / 2;
      const auto r = record<format::FoldRecord>(header_.folds, mid);
      if (r.code_point == code_point) return text(r.text);
      if (r.code_point < code_point)
        low = mid + 1;
      else
        high = mid;
    }
    return std::nullopt;
  }

  // The targets of the keys equal to `key`, or (with `prefix`) of the keys that begin with it.
  std::set<uint32_t> targets(const Keys& set, std::string_view key, bool prefix) const {
    // Several matching keys may lead to the same city; the set keeps it once and yields the
    // numbers in ascending order.
    std::set<uint32_t> found;
    for (uint32_t i = first_key_not_below(set, key); i < set.keys.count; ++i) {
      const auto r = record<format::KeyRecord>(set.keys, i);
      const std::string_view t = key_text(r.text);
      // Keys are sorted, so the matches form one unbroken run and the first mismatch ends it. With
      // `prefix`, an empty key would match the whole table; the callers turn empty names away
      // beforehand.
      if (prefix ? t.substr(0, key.size()) != key : t != key) break;
      found.insert(r.target);
    }
    return found;
  }

  GazetteerPlace place(uint32_t city) const {
    const auto c = record<format::CityRecord>(header_.cities, city);
    const auto region = record<format::RegionRecord>(header_.regions, c.region);
    const auto country = record<format::CountryRecord>(header_.countries, c.country);
    GazetteerPlace p;
    p.name = text(c.name);
    p.region = text(region.name);
    p.country = text(country.name);
    p.country_code = text(country.code);
    p.zone = text(c.zone);
    p.latitude = c.latitude;
    p.longitude = c.longitude;
    p.population = c.population;
    return p;
  }

  // Whether the city lies in one of the areas (regions, and countries marked kCountryArea).
  bool lies_in(uint32_t city, const std::set<uint32_t>& areas) const {
    const auto c = record<format::CityRecord>(header_.cities, city);
    return areas.count(c.region) != 0 || areas.count(format::kCountryArea + c.country) != 0;
  }

  const format::Header& header() const { return header_; }

 private:
  std::string_view text_in(const format::Section& texts, uint32_t offset) const {
    if (offset >= texts.count) throw std::runtime_error("the program's gazetteer is damaged");
    return std::string_view(block_.data() + texts.offset + offset);  // the section ends with a NUL
  }
  std::string_view key_text(uint32_t offset) const { return text_in(header_.key_texts, offset); }
  std::string_view key_at(const Keys& set, uint32_t i) const {
    return key_text(record<format::KeyRecord>(set.keys, i).text);
  }

  // Below zero when `key` sorts before the index entry's key, above when after; the entry's
  // prefix decides unless it holds the key's first bytes too.
  int compare_with_entry(const Keys& set, const format::IndexRecord& entry, std::string_view key) const {
    // A key shorter than the prefix is padded with zeros, so entries must be padded alike. Both
    // memcmp and string_view compare bytes as unsigned, so the two steps agree on the order of
    // non-ASCII text.
    char prefix[format::kIndexPrefix] = {};
    std::memcpy(prefix, key.data(), std::min(key.size(), format::kIndexPrefix));
    const int by_prefix = std::memcmp(prefix, entry.prefix, format::kIndexPrefix);
    if (by_prefix != 0) return by_prefix;
    return key.compare(key_at(set, entry.key));
  }

  // The first key not below `key`: the index narrows it to one stretch of kIndexStep keys.
  uint32_t first_key_not_below(const Keys& set, std::string_view key) const {
    uint32_t low = 0, high = set.index.count;
    while (low < high) {  // the first entry not below `key`
      const uint32_t mid = low + (high - low) / 2;
      if (compare_with_entry(set, record<format::IndexRecord>(set.index, mid), key) > 0)
        low = mid + 1;
      else
        high = mid;
    }
    // The entry before `low` is below `key`, so the search can start just after it; the entry at
    // `low` is not below, so its key is the furthest possible answer. With entries for keys 0, 4
    // and 8 and low == 2, first is 5 and last is 8, and 8 is the result when keys 5 to 7 are all
    // below.
    uint32_t first = low == 0 ? 0 : record<format::IndexRecord>(set.index, low - 1).key + 1;
    uint32_t last = low == set.index.count ? set.keys.count
                                           : record<format::IndexRecord>(set.index, low).key;
    while (first < last) {
      const uint32_t mid = first + (last - first) / 2;
      if (key_at(set, mid) < key)
        first = mid + 1;
      else
        last = mid;
    }
    return first;
  }

  void check(const format::Section& s, size_t record_size) const {
    // Dividing the room left avoids a product that could overflow, and the first test keeps the
    // subtraction from wrapping. In a block of 100 bytes, a section at offset 40 with 16-byte
    // records has room for 60 / 16 = 3: a count of 3 passes, 4 throws.
    if (s.offset > block_.size() || (block_.size() - s.offset) / record_size < s.count)
      throw std::runtime_error("the program's gazetteer is damaged");
  }

  std::string_view block_;
  format::Header header_{};
};

const GazetteerView& view() {
  // Built once, even with concurrent first calls; if the constructor throws, the next call tries
  // again.
  static const GazetteerView kView(gazetteer_block());
  return kView;
}

// Gives at least one part, even for an empty query, so the caller may use front(). "London,,CA"
// gives "London", "" and "CA", all views into the query.
std::vector<std::string_view> split_at_commas(std::string_view query) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t comma = query.find(',');
    parts.push_back(query.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    query.remove_prefix(comma + 1);
  }
}

}  // namespace

std::vector<GazetteerPlace> find_places(std::string_view query) {
  const GazetteerView& g = view();
  const std::vector<std::string_view> parts = split_at_commas(query);
  const std::string name = fold_name(parts.front(), g);
  if (name.empty()) return {};
  std::vector<std::set<uint32_t>> areas;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string area = fold_name(parts[i], g);
    // An area that folds to nothing is ignored, but one that matches no key adds an empty set,
    // which no city lies in, so the result is then empty.
    if (!area.empty()) areas.push_back(g.targets(g.area_keys(), area, false));
  }
  const auto in_every_area = [&](uint32_t city) {
    return std::all_of(areas.begin(), areas.end(),
                       [&](const std::set<uint32_t>& a) { return g.lies_in(city, a); });
  };
  std::vector<uint32_t> cities;
  // The areas are applied within each pass, so an exact match outside them doesn't keep the prefix
  // pass from running.
  for (const bool prefix : {false, true}) {
    for (uint32_t city : g.targets(g.city_keys(), name, prefix))
      if (in_every_area(city)) cities.push_back(city);
    if (!cities.empty()) break;
  }
  std::vector<GazetteerPlace> places;
  for (uint32_t city : cities) places.push_back(g.place(city));
  // Cities of equal population stay in order of city number, so the same query gives the same
  // order each time.
  std::stable_sort(places.begin(), places.end(), [](const GazetteerPlace& a, const GazetteerPlace& b) {
    return a.population > b.population;
  });
  return places;
}

std::vector<std::string> place_names_beginning(std::string_view prefix, size_t most) {
  const GazetteerView& g = view();
  const std::string name = fold_name(prefix, g);
  if (name.empty()) return {};
  std::vector<GazetteerPlace> places;
  for (uint32_t city : g.targets(g.city_keys(), name, true)) places.push_back(g.place(city));
  std::stable_sort(places.begin(), places.end(), [](const GazetteerPlace& a, const GazetteerPlace& b) {
    return a.population > b.population;
  });
  // A name of the place's own that begins so comes first; a place found by a name in another
  // language gives its own name only when no place's own name begins so (München: Munich).
  const auto own_name_begins = [&](const GazetteerPlace& p) {
    return fold_name(p.name, g).compare(0, name.size(), name) == 0;
  };
  const bool any_own = std::any_of(places.begin(), places.end(), own_name_begins);
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const GazetteerPlace& p : places) {
    if (names.size() >= most) break;
    if (any_own && !own_name_begins(p)) continue;
    // Names are compared here as spelled, not folded, so two that differ only in accents are both
    // listed. Places sharing a spelling use up one of the `most` names.
    if (seen.insert(p.name).second) names.push_back(p.name);
  }
  return names;
}

std::string fold_place_name(std::string_view text) { return fold_name(text, view()); }

size_t gazetteer_size() { return view().header().cities.count; }

std::vector<std::string> gazetteer_zones() {
  const GazetteerView& g = view();
  std::set<std::string> zones;
  for (uint32_t i = 0; i < g.header().cities.count; ++i)
    zones.emplace(g.text(g.record<format::CityRecord>(g.header().cities, i).zone));
  return {zones.begin(), zones.end()};
}

}  // namespace zenqaro
