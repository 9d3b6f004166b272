/*
 * Gives a chart its starting state and holds the routines that read fixed-width slots and write
 * house placements into its texts. reset must come before any other use, since it replaces the
 * whole chart before it fills in names, labels and tables.
 */
#include "control/chart_state.h"

#include <cmath>

#include "control/data_tables.h"

namespace zenqaro {

std::string_view table_slot(std::string_view table, int k, int width) {
  const size_t start = static_cast<size_t>(width) * static_cast<size_t>(k - 1);
  // Slots count from 1. For k below 1 the start has wrapped to a huge or meaningless number, so k
  // is tested too.
  if (k < 1 || start >= table.size()) return {};
  return table.substr(start, static_cast<size_t>(width));
}

char ChartState::option_byte(int n) const {
  const double v = std::nearbyint(option(n));
  // Wraps into 0 to 255, also from below: 300 gives 44 and -1 gives 255. Infinity and NaN end as
  // 0.
  const double low = v - 256 * std::floor(v / 256);
  return static_cast<char>(std::isfinite(low) && low >= 0 && low < 256 ? static_cast<int>(low) : 0);
}

namespace {

void place(const ChartState& chart, std::string& text, Slots<int, kPointSlots>& houses, int p,
           int n) {
  // Each point has ten characters: point 2 starts at 10, its house name at 10 and " HOUSE" at 14.
  // So p must be at least 1.
  const size_t start = static_cast<size_t>(10 * p - 10);
  text.replace(start + 4, 6, " HOUSE");
  const int slot = slot_of_house(n);
  if (slot == 0) return;
  text.replace(start, 4, chart.house_name(slot));
  houses[p] = n;
}

}  // namespace

void ChartState::place_in_house(int p, int n) { place(*this, house_text, point_house, p, n); }
void ChartState::place_in_house_orb(int p, int n) {
  place(*this, house_text_orb, point_house_orb, p, n);
}

void reset(ChartState& chart) {
  chart = ChartState{};
  chart.point_names = std::string(kPointNames);
  chart.sign_names = std::string(kSignNames);
  chart.house_names = std::string(kHouseNames);
  chart.aspect_names = std::string(kAspectNames);
  chart.weekday_names = std::string(kWeekdayNames);
  chart.retrograde_marks = std::string(15, ' ');
  static constexpr const char* kLabels[kPointSlots] = {
      "",       "SUN",    "MERCURY", "VENUS", "MARS",    "JUPITER",   "SATURN", "URANUS",
      "NEPTUNE", "PLUTO", "MOON",    "NN",    "",        "PART F.",   "ASCENDANT", ""};
  for (int p = 0; p < kPointSlots; ++p) chart.point_label[p] = kLabels[p];
  // Thirteen blank fields, then dashes for points 14 and 15.
  chart.house_text = std::string(130, ' ') + "---- --------- -----";
  chart.house_text_orb = chart.house_text;
  load_data_tables(chart);
}

}  // namespace zenqaro
