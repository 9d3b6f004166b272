// A printer or disk that fails at any byte of the report: the failure reaches the route as the
// device's error, whatever the report was writing (a group of judgements ending its line
// included), never as an end of the program.
#include <gtest/gtest.h>

#include "platform/machine/errors.h"
#include "report/antiscia.h"
#include "report/conditions_and_aspects.h"
#include "report/critical_degrees.h"
#include "report/horary_report.h"
#include "report/midpoints.h"
#include "section_1_charts.h"

namespace zenqaro {
namespace {

using testing::section_1::fill_chart;
using testing::section_1::kNewYork;
using testing::section_1::Section1Run;

// Takes `room` bytes, then fails every write as a printer that has gone away.
class FailingSink : public ByteSink {
 public:
  explicit FailingSink(size_t room) : room_(room) {}
  void write(std::string_view bytes) override {
    if (bytes.size() > room_) throw IoError(ErrorCode::kPrinterNotTurnedOn, "Printer not turned on");
    room_ -= bytes.size();
  }

 private:
  size_t room_;
};

// The report and the parts after it, as the printer gets them with option 3 at 1.
void write_whole_report(Report& report) {
  write_horary_report(report);
  write_critical_degrees(report);
  write_antiscia(report);
  write_midpoints(report);
}

size_t whole_report_size() {
  Section1Run run("P");
  fill_chart(run.chart, kNewYork);
  Report report = run.report();
  write_whole_report(report);
  return run.bytes.size();
}

TEST(ReportOnAFailingDevice, EveryByteOfTheReportCanFailAndTheFailureReachesTheRoute) {
  const size_t size = whole_report_size();
  ASSERT_GT(size, 1000u);
  for (size_t room = 0; room < size; room += 7) {
    Section1Run run("P");
    fill_chart(run.chart, kNewYork);
    run.channel = std::make_unique<ByteChannel>(std::make_unique<FailingSink>(room), 132);
    Report report = run.report();
    EXPECT_THROW(write_whole_report(report), IoError) << "after " << room << " bytes";
  }
}

}  // namespace
}  // namespace zenqaro
