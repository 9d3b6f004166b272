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
    check(header_.area_keys, sizeof(format::KeyRecord));
    check(header_.texts, 1);
    if (header_.texts.count == 0 || block_[header_.texts.offset + header_.texts.count - 1] != '\0')
      throw std::runtime_error("the program's gazetteer is damaged");
  }

  template <typename Record>
  Record record(const format::Section& section, uint32_t i) const {
    if (i >= section.count) throw std::runtime_error("the program's gazetteer is damaged");
    Record r;
    std::memcpy(&r, block_.data() + section.offset + size_t{i} * sizeof(Record), sizeof r);
    return r;
  }

  std::string_view text(uint32_t offset) const {
    if (offset >= header_.texts.count) throw std::runtime_error("the program's gazetteer is damaged");
    const char* start = block_.data() + header_.texts.offset + offset;
    return std::string_view(start);  // the section ends with a NUL
  }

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
  std::set<uint32_t> targets(const format::Section& keys, std::string_view key, bool prefix) const {
    uint32_t low = 0, high = keys.count;
    while (low < high) {  // the first key not below `key`
      const uint32_t mid = low + (high - low) / 2;
      if (text(record<format::KeyRecord>(keys, mid).text) < key)
        low = mid + 1;
      else
        high = mid;
    }
    std::set<uint32_t> found;
    for (uint32_t i = low; i < keys.count; ++i) {
      const auto r = record<format::KeyRecord>(keys, i);
      const std::string_view t = text(r.text);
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
  void check(const format::Section& s, size_t record_size) const {
    if (s.offset > block_.size() || (block_.size() - s.offset) / record_size < s.count)
      throw std::runtime_error("the program's gazetteer is damaged");
  }

  std::string_view block_;
  format::Header header_{};
};

const GazetteerView& view() {
  static const GazetteerView kView(gazetteer_block());
  return kView;
}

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
    if (!area.empty()) areas.push_back(g.targets(g.header().area_keys, area, false));
  }
  const auto in_every_area = [&](uint32_t city) {
    return std::all_of(areas.begin(), areas.end(),
                       [&](const std::set<uint32_t>& a) { return g.lies_in(city, a); });
  };
  std::vector<uint32_t> cities;
  for (const bool prefix : {false, true}) {
    for (uint32_t city : g.targets(g.header().city_keys, name, prefix))
      if (in_every_area(city)) cities.push_back(city);
    if (!cities.empty()) break;
  }
  std::vector<GazetteerPlace> places;
  for (uint32_t city : cities) places.push_back(g.place(city));
  std::stable_sort(places.begin(), places.end(), [](const GazetteerPlace& a, const GazetteerPlace& b) {
    return a.population > b.population;
  });
  return places;
}

size_t gazetteer_size() { return view().header().cities.count; }

std::vector<std::string> gazetteer_zones() {
  const GazetteerView& g = view();
  std::set<std::string> zones;
  for (uint32_t i = 0; i < g.header().cities.count; ++i)
    zones.emplace(g.text(g.record<format::CityRecord>(g.header().cities, i).zone));
  return {zones.begin(), zones.end()};
}

}  // namespace zenqaro
