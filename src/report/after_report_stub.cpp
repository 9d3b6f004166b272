// Placeholder until the critical degrees, antiscia and midpoints land.
#include "report/sections.h"
namespace zenqaro {
void write_critical_degrees(Report&) {}
void write_antiscia(Report&) {}
void write_midpoints(Report&) {}
}  // namespace zenqaro
