// What every report test stands on: keys from a string that keep the screen at each wait, a
// chart reset for the run, the console, and for printer and file a ByteChannel of width 132 over
// a string; the text views of screen and paper that the tests and the golden files compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../support/chart_state_printers.h"
#include "../support/golden.h"
#include "control/chart_state.h"
#include "platform/devices/output_channel.h"
#include "platform/display/stream_front_end.h"
#include "platform/machine/front_end.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/text_screen.h"
#include "report/report.h"

namespace zenqaro::testing {

// Keys from a string; keeps the screen (and with it the rows that had scrolled off) as it was
// at each wait for a key.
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

// A byte sink over a string that also tells whether the channel closed it.
class ClosingSink : public ByteSink {
 public:
  ClosingSink(std::string& bytes, bool& closed) : bytes_(bytes), closed_(closed) {}
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void close() override { closed_ = true; }

 private:
  std::string& bytes_;
  bool& closed_;
};

// The text with its trailing blanks removed.
inline std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Screen row r, trailing blanks removed.
inline std::string row(const TextScreen& screen, int r) {
  return without_trailing_blanks(screen.row_text(r));
}

// The printer or file bytes as lines; every line must end with CR LF.
inline std::vector<std::string> paper_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// House slot (1 = 10th house, 4 = 1st, 12 = 9th) of a longitude between the cusps lowered by
// `orb`, as the chart's placement finds it; 13 when the cusps leave it in none.
inline int house_slot(const ChartState& chart, double lambda, double orb) {
  for (int h = 1; h <= 12; ++h) {
    double lo = chart.house_cusp[h] - orb;
    double hi = chart.house_cusp[h % 12 + 1] - orb;
    if (lo < 0) lo += 360;
    if (hi < 0) hi += 360;
    if (lo <= hi ? (lo <= lambda && lambda < hi) : (lo <= lambda || lambda < hi)) return h;
  }
  return 13;
}

// One run of a part of the report: a reset chart on the 640x350 adapter, the console and keys, and the
// paper bytes with whether their channel was closed.
struct ReportRig {
  explicit ReportRig(std::string keys_typed) : front_end(std::move(keys_typed)), keys(screen, front_end) {
    reset(chart);
    chart.adapter_mode = AdapterMode::kColour640x350;
  }

  // "S" writes on the console; "P" and "D" into `bytes`, 132 columns wide.
  void route_to(const std::string& route) {
    route_letter = route.at(0);
    if (route == "S") {
      channel = std::make_unique<ConsoleChannel>(screen);
    } else {
      bytes.clear();
      channel = std::make_unique<ByteChannel>(std::make_unique<ClosingSink>(bytes, closed), 132);
    }
  }

  ReportRoute route() const {
    return route_letter == 'S'   ? ReportRoute::screen()
           : route_letter == 'P' ? ReportRoute::printer()
                                 : ReportRoute::disk(file_name);
  }
  Report report() { return Report(chart, *channel, screen, keys, route()); }
  int waits() const { return static_cast<int>(front_end.screens_at_wait.size()); }
  // The paper bytes as lines; every line must end with CR LF.
  std::vector<std::string> lines() const { return paper_lines(bytes); }

  ChartState chart;
  TextScreen screen;
  RecordingFrontEnd front_end;
  Keyboard keys;
  std::string bytes;
  bool closed = false;
  std::unique_ptr<OutputChannel> channel;
  char route_letter = 'S';
  // The disk route's file name.
  std::string file_name;
};

// Each screen row with its number, then under it the colour of every cell up to the row's last
// character (0-9, then a-v for 10-31).
inline std::string screen_text_and_colours(const TextScreen& screen) {
  static constexpr std::string_view kColourCodes = "0123456789abcdefghijklmnopqrstuv";
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const std::string text = row(screen, r);
    char number[8];
    std::snprintf(number, sizeof number, "%2d", r);
    out += std::string(number) + "|" + text + "\n";
    if (text.empty()) continue;
    std::string colours;
    for (int c = 1; c <= static_cast<int>(text.size()); ++c)
      colours += kColourCodes[static_cast<size_t>(screen.cell(r, c).colour & 31)];
    out += "  |" + colours + "\n";
  }
  return out;
}

// Printer bytes as text: CR LF ends a line and is written as `line_end`; every other byte below
// 32 or above 126 is written as <code>.
inline std::string paper_text(const std::string& bytes, std::string_view line_end = "\n") {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 13 && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += line_end;
      ++i;
    } else if (b < 32 || b > 126) {
      out += "<" + std::to_string(b) + ">";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Compares with the report's golden file `name`.
inline void expect_report_golden(const std::string& name, const std::string& actual) {
  expect_golden(std::string(ZENQARO_TEST_DATA) + "/golden/" + name, actual);
}

}  // namespace zenqaro::testing
