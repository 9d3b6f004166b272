// Placeholder: the sunrise and sunset tables land with the planetary hour.
#include "control/chart_state.h"

namespace zenqaro {
void load_data_tables(ChartState& chart) {
  const int16_t months[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) chart.month_length[static_cast<size_t>(m)] = months[m];
}
}  // namespace zenqaro
