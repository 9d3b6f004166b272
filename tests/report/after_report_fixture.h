// A small stand-in for the menu's report run: a chart filled by hand, the console (TextScreen
// and keys) and, for printer and file, a ByteChannel of width 132 over a memory sink.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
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
#include "report/sections.h"

namespace zenqaro::testing::after_report {

// Keys from a string; counts the waits and keeps the screen as it was at each of them.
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

// A byte sink that also tells whether the channel closed it.
class ClosingSink : public ByteSink {
 public:
  ClosingSink(std::string& bytes, bool& closed) : bytes_(bytes), closed_(closed) {}
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void close() override { closed_ = true; }

 private:
  std::string& bytes_;
  bool& closed_;
};

// Longitudes of points 1..15 inside the first quarter, away from every critical window, with no
// two summing to within a degree of 180 or 360: no point in a critical degree and none on
// another's antiscion or contrantiscion, so that a test adds exactly the case it shows.
inline constexpr std::array<double, kPointSlots> kQuietChart{
    0,    2.0,  5.0,  8.0,  16.0, 20.0, 30.0, 33.0,
    43.0, 46.0, 56.0, 59.0, 69.0, 72.0, 82.0, 86.0};

inline void fill_labels(ChartState& chart) {
  const char* labels[] = {"",        "SUN",     "MERCURY", "VENUS", "MARS",    "JUPITER",
                          "SATURN",  "URANUS",  "NEPTUNE", "PLUTO", "MOON",    "NN",
                          "",        "PART F.", "ASCENDANT"};
  for (int p = 0; p < kPointSlots - 1; ++p) chart.point_label[p] = labels[p];
}

// One run of the parts after the report on one route ("S", "P" or "D").
struct AfterReportRun {
  explicit AfterReportRun(const std::string& route, std::string keys = "")
      : front_end(std::move(keys)), keys_(screen, front_end) {
    reset(chart);
    chart.options[17] = 12;
    chart.options[18] = 18;
    chart.options[20] = 77;
    chart.adapter_mode = 9;
    chart.point_longitude = kQuietChart;
    fill_labels(chart);
    set_route(route);
  }

  void set_route(const std::string& route) {
    chart.output_route = route;
    chart.output_device = route == "S" ? 0 : 1;
    if (route == "S") {
      channel = std::make_unique<ConsoleChannel>(screen);
    } else {
      bytes.clear();
      channel = std::make_unique<ByteChannel>(std::make_unique<ClosingSink>(bytes, closed), 132);
    }
  }

  Report report() { return Report{chart, *channel, screen, keys_}; }

  int waits() const { return static_cast<int>(front_end.screens_at_wait.size()); }

  ChartState chart;
  TextScreen screen;
  RecordingFrontEnd front_end;
  Keyboard keys_;
  std::string bytes;
  bool closed = false;
  std::unique_ptr<OutputChannel> channel;
};

// The printer or file bytes as lines: each line must end with CR LF.
inline std::vector<std::string> paper_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// Screen rows, trailing blanks removed.
inline std::string row(const TextScreen& screen, int r) {
  std::string s = screen.row_text(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The first screen row (from 1) that contains `text`; 0 when none does.
inline int row_containing(const TextScreen& screen, const std::string& text) {
  for (int r = 1; r <= TextScreen::kRows; ++r)
    if (screen.row_text(r).find(text) != std::string::npos) return r;
  return 0;
}

}  // namespace zenqaro::testing::after_report
