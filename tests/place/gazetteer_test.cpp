// The gazetteer made from libgeonames: names in any spelling it knows, areas after commas, and
// the folding that makes spellings meet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "place/gazetteer.h"
#include "place/name_folding.h"

namespace zenqaro {
namespace {

TEST(Gazetteer, HoldsTheCitiesOfLibgeonames) { EXPECT_GT(gazetteer_size(), 20000u); }

// Spellings of one place: its own name in any case and without its accents, its names in
// other languages, and areas that narrow a name down.
TEST(Gazetteer, SpellingsOfOnePlaceFindOnlyIt) {
  struct Case {
    const char* query;
    const char* name;
    const char* region;
    const char* country_code;
    const char* zone;
  };
  const Case cases[] = {
      {"New York", "New York", "New York", "US", "America/New_York"},
      {"new york", "New York", "New York", "US", "America/New_York"},
      {"Munich", "Munich", "Bavaria", "DE", "Europe/Berlin"},
      {"München", "Munich", "Bavaria", "DE", "Europe/Berlin"},
      {"MÜNCHEN", "Munich", "Bavaria", "DE", "Europe/Berlin"},
      {"Munchen", "Munich", "Bavaria", "DE", "Europe/Berlin"},
      {"Мюнхен", "Munich", "Bavaria", "DE", "Europe/Berlin"},
      {"Sao Paulo", "São Paulo", "São Paulo", "BR", "America/Sao_Paulo"},
      {"Springfield, Illinois", "Springfield", "Illinois", "US", "America/Chicago"},
      {"Springfield, IL", "Springfield", "Illinois", "US", "America/Chicago"},
      {"springfield ,  illinois , us", "Springfield", "Illinois", "US", "America/Chicago"},
      {"London, GB", "London", "England", "GB", "Europe/London"},
      {"London, United Kingdom", "London", "England", "GB", "Europe/London"},
      {"London, Ontario", "London", "Ontario", "CA", "America/Toronto"},
      {"Kolkata", "Kolkata", "State of West Bengal", "IN", "Asia/Kolkata"},
      {"Calcutta", "Kolkata", "State of West Bengal", "IN", "Asia/Kolkata"},
      {"Saint Etienne", "Saint-Etienne", "Auvergne-Rhône-Alpes", "FR", "Europe/Paris"},
      {"Sydney, Australia", "Sydney", "New South Wales", "AU", "Australia/Sydney"},
      {"Reykjav", "Reykjavik", "Capital Region", "IS", "Atlantic/Reykjavik"},  // no such name: its start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::vector<GazetteerPlace> found = find_places(c.query);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, c.name);
    EXPECT_EQ(found[0].region, c.region);
    EXPECT_EQ(found[0].country_code, c.country_code);
    EXPECT_EQ(found[0].zone, c.zone);
  }
  const GazetteerPlace new_york = find_places("New York").front();
  EXPECT_NEAR(new_york.latitude, 40.71427, 1e-9);
  EXPECT_NEAR(new_york.longitude, -74.00597, 1e-9);  // east positive, as the gazetteer has it
  EXPECT_GT(new_york.population, 8'000'000u);
}

TEST(Gazetteer, ANameOfSeveralPlacesFindsThemAllTheMostPopulousFirst) {
  const std::vector<GazetteerPlace> london = find_places("London");
  ASSERT_EQ(london.size(), 2u);
  EXPECT_EQ(london[0].country_code, "GB");
  EXPECT_EQ(london[1].country_code, "CA");

  const std::vector<GazetteerPlace> springfields = find_places("Springfield, US");
  ASSERT_GT(springfields.size(), 5u);
  for (size_t i = 0; i < springfields.size(); ++i) {
    EXPECT_EQ(springfields[i].name, "Springfield");
    EXPECT_EQ(springfields[i].country_code, "US");
    if (i > 0) {
      EXPECT_GE(springfields[i - 1].population, springfields[i].population);
    }
  }
  // Names that only begin with the query count only when no place bears it whole: "York"
  // is not "New York", nor "Springfield" "West Springfield".
  EXPECT_EQ(find_places("Springfield").size(), springfields.size());
  for (const GazetteerPlace& p : find_places("York")) EXPECT_EQ(p.name.find("New"), std::string::npos);
}

TEST(Gazetteer, NamesOfNoPlaceFindNothing) {
  for (const char* query : {"Xyzzyq", "", " , ", "New York, France", "Springfield, Nowhere", ","})
    EXPECT_TRUE(find_places(query).empty()) << query;
}

class OneFold : public FoldTable {
 public:
  std::optional<std::string_view> folded(uint32_t code_point) const override {
    const std::map<uint32_t, std::string_view> table = {
        {0x00C9, "e"}, {0x00E9, "e"}, {0x00DF, "ss"}, {0x2013, " "}, {0x0301, ""}};
    const auto it = table.find(code_point);
    if (it == table.end()) return std::nullopt;
    return it->second;
  }
};

TEST(NameFolding, CaseAccentsPointsApostrophesAndDashesGo) {
  const OneFold table;
  const std::pair<const char*, const char*> cases[] = {
      {"Saint-Étienne", "saint etienne"},
      {"  St. John's  ", "st johns"},
      {"Stra\u00dfe", "strasse"},
      {"A \u2013 B", "a b"},
      {"e\u0301cole", "ecole"},             // an accent of its own, after its letter
      {"Zürich", "z\u00fcrich"},            // a character the table does not hold stays
      {"a\xff" "b", "a\xff" "b"},           // a byte that is not UTF-8 stays too
      {"\xe2\x80", "\xe2\x80"},             // and a character cut short
      {"(Oder)  Frankfurt", "oder frankfurt"},
      {"", ""},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(fold_name(text, table), folded) << text;
}

}  // namespace
}  // namespace zenqaro
