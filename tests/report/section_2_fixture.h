// A stand-in for the report run of section 2: a chart filled by hand as the ephemeris and
// section 1 would leave it, the console (TextScreen and keys) and, for printer and file, a
// ByteChannel of width 132 over a memory sink.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "control/chart_state.h"
#include "control/options.h"
#include "platform/front_end.h"
#include "platform/keyboard.h"
#include "platform/output_channel.h"
#include "platform/stream_front_end.h"
#include "platform/text_screen.h"
#include "report/report.h"

namespace zenqaro::testing::section_2 {

// Keys from a string; keeps the screen (and how many rows had scrolled off) at each wait.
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

// Longitudes of points 0..15 that qualify for no condition and no fixed star: every planet more
// than 17 degrees from the Sun, none in the via combusta, none on the north node's degree
// (28), Mars and Saturn in different signs.
inline constexpr std::array<double, kPointSlots> kQuietLongitudes{
    0,     10.5,  45.5,  75.5,  105.5, 135.5, 165.5, 260.5,
    280.5, 310.5, 340.5, 28.5,  208.5, 5.2,   100.7, 10.7};

// point_label as section 1 sets it.
inline void fill_labels(ChartState& chart) {
  const char* labels[] = {"",       "SUN",    "MERCURY", "VENUS", "MARS", "JUPITER",
                          "SATURN", "URANUS", "NEPTUNE", "PLUTO", "MOON", "NN",
                          "",       "PART F.", "ASCENDANT", ""};
  for (int p = 0; p < kPointSlots; ++p) chart.point_label[static_cast<size_t>(p)] = labels[p];
}

// Writes a 10-character house slot of point p into a house text.
inline void set_house(std::string& text, int p, const std::string& slot) {
  text.replace(static_cast<size_t>(10 * (p - 1)), 10, (slot + "          ").substr(0, 10));
}

// One run on a route ("S", "P" or "D") with the default options.
struct Section2Run {
  explicit Section2Run(const std::string& route, std::string keys = std::string(20, 'k'))
      : front_end(std::move(keys)), keys_(screen, front_end) {
    reset(chart);
    set_option_defaults(chart);
    chart.adapter_mode = 9;
    chart.house_system = "P";
    chart.point_longitude = kQuietLongitudes;
    fill_labels(chart);
    set_route(route);
  }

  void set_route(const std::string& route) {
    chart.output_route = route;
    chart.output_device = route == "S" ? 0 : 1;
    chart.column_step = route == "S" ? 26 : 30;
    if (route == "S") {
      channel = std::make_unique<ConsoleChannel>(screen);
    } else {
      bytes.clear();
      channel = std::make_unique<ByteChannel>(std::make_unique<MemorySink>(bytes), 132);
    }
  }

  Report report() {
    Report r{chart, *channel, screen, keys_};
    r.precession_correction = precession_correction;
    return r;
  }
  int waits() const { return static_cast<int>(front_end.screens_at_wait.size()); }

  // The printer or file bytes as lines; every line must end with CR LF.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      out.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    return out;
  }

  ChartState chart;
  TextScreen screen;
  RecordingFrontEnd front_end;
  Keyboard keys_;
  double precession_correction = 0;
  std::string bytes;
  std::unique_ptr<OutputChannel> channel;
};

// Screen row r, trailing blanks removed.
inline std::string row(const TextScreen& screen, int r) {
  std::string s = screen.row_text(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace zenqaro::testing::section_2
