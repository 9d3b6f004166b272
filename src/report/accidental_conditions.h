// The opening of the report's conditions and aspects: the one-line judgements of the via combusta, cazimi,
// combustion, the Sun's beams, the fateful degree, the houses of joy and besieged planets.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "report/report.h"

namespace zenqaro {

// One line of judgements: the heading is written before the first entry, all entries stand on
// the heading's line, and the line is ended when the group closes (at the latest when it goes
// out of scope). A group with no entry writes nothing.
class ConditionGroup {
 public:
  ConditionGroup(Report& report, std::string_view heading)
      : report_(report), heading_(heading), failures_at_start_(std::uncaught_exceptions()) {}
  // The line end may fail like any write (a printer that has gone, a full disk), and that
  // failure must reach the route. While a failure is already on its way out, the device is
  // left alone.
  ~ConditionGroup() noexcept(false) {
    if (std::uncaught_exceptions() == failures_at_start_) close();
  }
  ConditionGroup(const ConditionGroup&) = delete;
  ConditionGroup& operator=(const ConditionGroup&) = delete;

  void entry(std::string_view text);
  void close();

 private:
  Report& report_;
  std::string heading_;
  bool heading_written_ = false;
  int failures_at_start_;
};

// Sets light cyan, writes the empty line that opens the conditions, then the seven groups in order,
// adding to the strength tally where a group scores.
void write_accidental_conditions(Report& report);

}  // namespace zenqaro
