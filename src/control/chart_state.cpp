#include "control/chart_state.h"

namespace zenqaro {

std::string_view table_slot(std::string_view table, int k, int width) {
  const size_t start = static_cast<size_t>(width) * static_cast<size_t>(k - 1);
  if (k < 1 || start >= table.size()) return {};
  return table.substr(start, static_cast<size_t>(width));
}

void reset(ChartState& chart) {
  chart = ChartState{};
  chart.point_names = std::string(kPointNames);
  chart.sign_names = std::string(kSignNames);
  chart.house_names = std::string(kHouseNames);
  chart.aspect_names = std::string(kAspectNames);
  chart.weekday_names = std::string(kWeekdayNames);
  chart.retrograde_marks = std::string(15, ' ');
  chart.house_text = std::string(130, ' ') + "---- --------- -----";
  chart.house_text_orb = chart.house_text;
  load_data_tables(chart);
}

}  // namespace zenqaro
