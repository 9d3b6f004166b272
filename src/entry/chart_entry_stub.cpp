// Placeholder until the dialog lands.
#include "entry/chart_entry.h"

namespace zenqaro {
void run_chart_entry(ChartState&, TextScreen&, Keyboard&, const Clock&) {}
}  // namespace zenqaro
