// Placeholder until section 2 lands.
#include "report/sections.h"
namespace zenqaro {
void write_report_section_2(Report&) {}
}  // namespace zenqaro
