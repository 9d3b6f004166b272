// The gazetteer as the build stores it in the program: one block of little records, written
// by the gazetteer maker from Debian's libgeonames and read in place by the lookup. Texts are
// UTF-8 and end with a NUL; a record names a text by its offset in the text section.
#pragma once

#include <cstdint>

namespace zenqaro::gazetteer_format {

inline constexpr char kMagic[8] = {'Z', 'Q', 'P', 'L', 'A', 'C', 'E', '2'};

// Where a section starts in the block (bytes) and how many records it holds (for the text
// section: how many bytes).
struct Section {
  uint32_t offset = 0;
  uint32_t count = 0;
};

struct Header {
  char magic[8];
  Section folds;      // FoldRecord, by code point
  Section countries;  // CountryRecord
  Section regions;    // RegionRecord
  Section cities;     // CityRecord
  Section city_keys;  // KeyRecord by key text, byte by byte; target: a city
  Section city_key_index;  // IndexRecord of every kIndexStep-th city key
  Section area_keys;  // KeyRecord by key text; target: a region, or kCountryArea + a country
  Section area_key_index;
  Section texts;
  Section key_texts;  // the keys' texts, in the keys' order: a stretch of keys is one of texts
};

// A character other than ASCII and its folded text (see name_folding.h).
struct FoldRecord {
  uint32_t code_point;
  uint32_t text;
};

struct CountryRecord {
  uint32_t code;  // ISO 3166 code: "US"
  uint32_t name;
};

// A country's first-order division: a state, province, county, region.
struct RegionRecord {
  uint32_t country;
  uint32_t name;
};

struct CityRecord {
  uint32_t name;
  uint32_t region;
  uint32_t country;
  uint32_t zone;  // IANA time-zone name: "America/New_York"
  uint32_t population;
  uint32_t unused;
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
};

// A folded name (city_keys: the city's own or one in another language; area_keys: a region's
// or a country's name or code; its text in key_texts) and what it names.
struct KeyRecord {
  uint32_t text;
  uint32_t target;
};

inline constexpr uint32_t kCountryArea = 0x80000000u;

// The first bytes of every kIndexStep-th key (NULs after a shorter one) and its number: a
// search reads this small index first and then one stretch of keys, so that a lookup touches
// few pages of the block.
inline constexpr uint32_t kIndexStep = 64;
inline constexpr size_t kIndexPrefix = 12;
struct IndexRecord {
  char prefix[kIndexPrefix];
  uint32_t key;
};

}  // namespace zenqaro::gazetteer_format
