// The opening of report section 2: the one-line judgements of the via combusta, cazimi,
// combustion, the Sun's beams, the fateful degree, the houses of joy and besieged planets.
#pragma once

#include <string>
#include <string_view>

#include "report/report.h"

namespace zenqaro {

// One line of judgements: the heading is written before the first entry, all entries stand on
// the heading's line, and the line is ended when the group closes. A group with no entry
// writes nothing.
class ConditionGroup {
 public:
  ConditionGroup(Report& report, std::string_view heading) : report_(report), heading_(heading) {}
  ~ConditionGroup() { close(); }
  ConditionGroup(const ConditionGroup&) = delete;
  ConditionGroup& operator=(const ConditionGroup&) = delete;

  void entry(std::string_view text);
  void close();

 private:
  Report& report_;
  std::string heading_;
  bool heading_written_ = false;
};

// Sets colour 11, writes the empty line that opens section 2, then the seven groups in order,
// adding to point_score where a group scores.
void write_accidental_conditions(Report& report);

}  // namespace zenqaro
