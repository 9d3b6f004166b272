// Placeholder until section 1 lands.
#include "report/sections.h"
namespace zenqaro {
void write_report_section_1(Report& report) { write_report_section_2(report); }
}  // namespace zenqaro
