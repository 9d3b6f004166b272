// A stand-in for the menu's run of report section 1: a chart filled by hand (its house texts
// and retrograde marks derived from the cusps and next-day places by the placement rules), the
// console, and for printer and file a ByteChannel of width 132 over a memory sink.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "control/chart_state.h"
#include "platform/front_end.h"
#include "platform/keyboard.h"
#include "platform/output_channel.h"
#include "platform/stream_front_end.h"
#include "platform/text_screen.h"
#include "report/report.h"

namespace zenqaro::testing::section_1 {

// Keys from a string; keeps the screen as it was at each wait for a key.
class RecordingFrontEnd : public FrontEnd {
 public:
  explicit RecordingFrontEnd(std::string keys) : input_(std::move(keys)), stream_(input_, nullptr) {}
  int wait_byte(const TextScreen& screen) override {
    screens_at_wait.push_back(screen);
    return stream_.wait_byte(screen);
  }
  std::optional<int> poll_byte(const TextScreen& screen) override { return wait_byte(screen); }
  void show(const TextScreen&) override {}
  bool line_mode() const override { return true; }

  std::vector<TextScreen> screens_at_wait;

 private:
  std::istringstream input_;
  StreamFrontEnd stream_;
};

// Slot h of house_cusp (1 = 10th house, 4 = 1st) that names house n (1..12).
inline int slot_of_house(int n) { return (n + 2) % 12 + 1; }

// House slot of a longitude between cusps lowered by `orb`, as the chart's placement does.
inline int slot_of(const ChartState& chart, double lambda, double orb) {
  for (int h = 1; h <= 12; ++h) {
    double lo = chart.house_cusp[static_cast<size_t>(h)] - orb;
    double hi = chart.house_cusp[static_cast<size_t>(h % 12 + 1)] - orb;
    if (lo < 0) lo += 360;
    if (hi < 0) hi += 360;
    if (lo <= hi ? (lo <= lambda && lambda < hi) : (lo <= lambda || lambda < hi)) return h;
  }
  return 13;
}

// The house texts of points 1..13 from the cusps (plain and with option 22's allowance), and
// the retrograde marks of points 2..9 from the next-day places.
inline void derive_houses_and_marks(ChartState& chart) {
  for (int j = 1; j <= 13; ++j) {
    const double lambda = chart.point_longitude[static_cast<size_t>(j)];
    const size_t at = static_cast<size_t>(10 * (j - 1));
    chart.house_text.replace(at, 10, std::string(chart.house_name(slot_of(chart, lambda, 0))) + " HOUSE");
    chart.house_text_orb.replace(
        at, 10, std::string(chart.house_name(slot_of(chart, lambda, chart.option(22)))) + " HOUSE");
  }
  chart.retrograde_marks = std::string(15, ' ');
  for (int k = 2; k <= 9; ++k) {
    double a = chart.point_longitude[static_cast<size_t>(k)];
    double b = chart.next_day_longitude[static_cast<size_t>(k)];
    if (std::abs(a - b) >= 180) (a < b ? a : b) += 360;
    if (a > b) chart.retrograde_marks[static_cast<size_t>(k - 1)] = 'R';
  }
}

// Writes house n (1..12) into a point's slot of a house text, as the placement would.
inline void put_house(std::string& text, const ChartState& chart, int point, int n) {
  text.replace(static_cast<size_t>(10 * (point - 1)), 10,
               std::string(chart.house_name(slot_of_house(n))) + " HOUSE");
}

// One run of the report on a route ("S", "P" or "D").
struct Section1Run {
  explicit Section1Run(const std::string& route, std::string keys = "k")
      : front_end(std::move(keys)), keys(screen, front_end) {
    reset(chart);
    chart.options[17] = 12;
    chart.options[18] = 18;
    chart.options[20] = 77;
    chart.options[22] = 5;
    chart.options[23] = 5;
    chart.adapter_mode = 9;
    set_route(route);
  }

  void set_route(const std::string& route) {
    chart.output_route = route;
    chart.output_device = route == "S" ? 0 : 1;
    if (route == "S") {
      channel = std::make_unique<ConsoleChannel>(screen);
    } else {
      bytes.clear();
      channel = std::make_unique<ByteChannel>(std::make_unique<MemorySink>(bytes), 132);
    }
  }

  Report report() { return Report{chart, *channel, screen, keys}; }
  int waits() const { return static_cast<int>(front_end.screens_at_wait.size()); }

  ChartState chart;
  TextScreen screen;
  RecordingFrontEnd front_end;
  Keyboard keys;
  std::string bytes;
  std::unique_ptr<OutputChannel> channel;
};

// The printer or file bytes as lines; every line must end with CR LF.
inline std::vector<std::string> paper_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// Screen row r, trailing blanks removed.
inline std::string row(const TextScreen& screen, int r) {
  std::string s = screen.row_text(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace zenqaro::testing::section_1
