// Thousands of generated charts through everything a chart goes through in the program: the
// dialog, the chart steps, every report section on paper and on the console, and the wheel on
// each of the three graphics screens. None may crash, hang, take long, or show a number that is
// not finite. The charts run on several threads, each with its own chart, screens and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "platform/display/stream_front_end.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/errors.h"
#include "program/ephemeris_future.h"
#include "report/perfection.h"
#include "report/antiscia.h"
#include "report/conditions_and_aspects.h"
#include "report/critical_degrees.h"
#include "report/horary_report.h"
#include "report/midpoints.h"
#include "platform/devices/output_channel.h"
#include "sweep/generated_charts.h"
#include "wheel/chartwheel.h"
#include "wheel/wheel_layout.h"

namespace zenqaro {
namespace {

using testing::GeneratedChart;
using testing::generated_chart;

constexpr size_t kCharts = 10000;
// A chart takes milliseconds (tens of them under the sanitizers); the bound leaves room for a
// machine busy with other work and still ends a hung chart quickly.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMostSecondsPerChart = 30;
#else
constexpr double kMostSecondsPerChart = 10;
#endif
constexpr uint64_t kFirstSeed = 1990;

// "nan" or "inf" in any letter case, standing as a word of its own ("-nan", "inf D"), as a
// number that is not finite is printed.
bool shows_a_number_that_is_not_finite(const std::string& text) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i + 3 <= text.size(); ++i) {
    char word[3];
    for (int k = 0; k < 3; ++k) word[k] = lower_case(text[i + k]);
    const bool nan = word[0] == 'n' && word[1] == 'a' && word[2] == 'n';
    const bool inf = word[0] == 'i' && word[1] == 'n' && word[2] == 'f';
    if (!nan && !inf) continue;
    if (i > 0 && letter(text[i - 1])) continue;
    // "inf" may go on as "infinity"; "nan" stands alone.
    const size_t end = i + 3;
    if (end < text.size() && letter(text[end]) && !(inf && text.compare(end, 5, "inity") == 0)) continue;
    return true;
  }
  return false;
}

// What went wrong with one chart; empty when nothing did.
struct Fault {
  std::string what;
  explicit operator bool() const { return !what.empty(); }
};

Fault check_dialog_took_the_chart(const GeneratedChart& c, const ChartState& chart) {
  auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
  if (chart.chart_year != c.year || !near(chart.time_zone, c.zone) ||
      !near(chart.longitude_ddmm, std::fabs(c.longitude)) ||
      (chart.longitude_side == "EAST") != (c.longitude < 0) || !near(chart.latitude_entry, c.latitude) ||
      letter_of(chart.house_system) != c.house_system)
    return {"the dialog did not take the chart as generated"};
  return {};
}

// The sections that score, alone, arrive at the whole report's tally (the batch's JSON takes
// its scores so).
Fault check_scoring_sections_give_the_tally(const ChartState& chart, TextScreen& screen, Keyboard& keys,
                                           const StrengthTally& whole) {
  std::string bytes;
  ByteChannel out(std::make_unique<MemorySink>(bytes), 132);
  Report scoring(chart, out, screen, keys, ReportRoute::disk("SCORES.TXT"));
  score_horary_report(scoring);
  for (int p = 1; p < kPointSlots; ++p)
    if (scoring.tally.points(p) != whole.points(p)) return {"the scoring sections' tally differs"};
  for (int p = 1; p <= 10; ++p)
    if (scoring.tally.has_dignity(p) != whole.has_dignity(p)) return {"the scoring sections' dignities differ"};
  if (scoring.tally.fortune_score() != whole.fortune_score()) return {"the scoring sections' fortune differs"};
  return {};
}

// On paper one chart in eight also gets the perfection section (option 30 = 1), which follows
// the planets for up to a year and so costs more than the rest of the report.
Fault write_every_section(ChartState& chart, TextScreen& screen, Keyboard& keys, bool paper,
                          bool perfection = false) {
  std::string bytes;
  std::unique_ptr<OutputChannel> out;
  if (paper)
    out = std::make_unique<ByteChannel>(std::make_unique<MemorySink>(bytes), 132);
  else
    out = std::make_unique<ConsoleChannel>(screen);
  const size_t scrolled_before = screen.scrolled_rows().size();
  Report report(chart, *out, screen, keys, paper ? ReportRoute::disk("SWEEP.TXT") : ReportRoute::screen());
  write_horary_report(report);
  if (Fault f = check_scoring_sections_give_the_tally(chart, screen, keys, report.tally)) return f;
  write_critical_degrees(report);
  write_antiscia(report);
  if (perfection) {
    write_midpoints_open(report);
    EphemerisFuture future(chart);
    write_perfection(report, future);
    out->close();
  } else {
    write_midpoints(report);
  }
  if (paper) {
    if (bytes.size() < 5000) return {"the paper report is cut short"};
    if (shows_a_number_that_is_not_finite(bytes)) return {"the paper report shows nan or inf"};
    if (perfection && bytes.find("PERFECTION - ") == std::string::npos)
      return {"the perfection section is missing"};
    return {};
  }
  std::string shown;
  const auto& rows = screen.scrolled_rows();
  for (size_t i = scrolled_before; i < rows.size(); ++i) shown += rows[i] + "\n";
  shown += screen.text();
  if (shows_a_number_that_is_not_finite(shown)) return {"the screen report shows nan or inf"};
  return {};
}

Fault draw_on_every_screen(ChartState& chart, Keyboard& keys) {
  for (const AdapterMode adapter : {AdapterMode::kColour640x350, AdapterMode::kMono720x348,
                                    AdapterMode::kTwoColour640x200}) {
    chart.adapter_mode = adapter;
    WheelState wheel;  // each screen loads its own glyph images
    GraphicsScreen g(graphics_mode_of(wheel_screen_for(adapter)));
    draw_chartwheel(chart, g, wheel, keys);
    const int most_colour = g.is_colour() ? 15 : 1;
    size_t lit = 0;
    for (const uint8_t p : g.pixels()) {
      if (p > most_colour) return {"a wheel pixel holds a colour its screen does not have"};
      lit += p != 0;
    }
    if (lit < 1000) return {"the wheel was not drawn"};
    std::string text;
    for (int row = 1; row <= GraphicsScreen::kTextRows; ++row) text += g.text_row(row) + "\n";
    if (shows_a_number_that_is_not_finite(text)) return {"the wheel shows nan or inf:\n" + text};
    if (text.find(chart.date_text) == std::string::npos) return {"the wheel's centre has no date:\n" + text};
  }
  return {};
}

Fault run_whole_chart(const GeneratedChart& c) {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  for (int n = 1; n < kOptionSlots; ++n) chart.options[n] = c.options[n];
  TextScreen screen;
  // The replies, then a question for the wheel (asked when the typed one does not fit) and
  // keys for the screen report's pauses.
  std::istringstream in(c.replies + "SWEEP\n" + std::string(256, ' '));
  StreamFrontEnd front_end(in, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{12, 0, 0});
  try {
    run_chart_entry(chart, screen, keys, clock);
    if (Fault f = check_dialog_took_the_chart(c, chart)) return f;
    cast_chart(chart);
    if (Fault f = write_every_section(chart, screen, keys, true, c.seed % 8 == 0)) return f;
    if (Fault f = write_every_section(chart, screen, keys, false)) return f;
    if (Fault f = draw_on_every_screen(chart, keys)) return f;
  } catch (const ProgramBreak&) {
    return {"the chart wanted more keys than it was given"};
  } catch (const std::exception& e) {
    return {std::string("an exception left the chart: ") + e.what()};
  }
  return {};
}

using Clock = std::chrono::steady_clock;

// Runs the charts on worker threads and watches them: a chart that runs past the time bound is
// named and the run ends at once, since a hung chart would never give its thread back.
class Sweep {
 public:
  explicit Sweep(size_t charts) : charts_(charts) {}

  void run() {
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    started_ = std::vector<std::atomic<int64_t>>(workers);
    current_ = std::vector<std::atomic<uint64_t>>(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back([this, w] { work(w); });
    while (done_.load() < workers) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      watch();
    }
    for (auto& t : threads) t.join();
  }

  const std::vector<std::string>& faults() const { return faults_; }
  double slowest_seconds() const { return slowest_ns_.load() / 1e9; }
  size_t charts_run() const { return ran_.load(); }

 private:
  static int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  }

  void work(unsigned w) {
    for (size_t i; (i = next_.fetch_add(1)) < charts_;) {
      const GeneratedChart c = generated_chart(kFirstSeed + i);
      current_[w] = c.seed;
      const int64_t start = now_ns();
      started_[w] = start;
      const Fault f = run_whole_chart(c);
      started_[w] = 0;
      const int64_t took = now_ns() - start;
      for (int64_t seen = slowest_ns_.load(); took > seen && !slowest_ns_.compare_exchange_weak(seen, took);) {
      }
      ++ran_;
      if (f) {
        std::lock_guard<std::mutex> lock(mutex_);
        faults_.push_back(f.what + "\n  " + c.describe());
      }
    }
    ++done_;
  }

  void watch() {
    for (size_t w = 0; w < started_.size(); ++w) {
      const int64_t start = started_[w].load();
      if (start == 0 || (now_ns() - start) / 1e9 < kMostSecondsPerChart) continue;
      std::fprintf(stderr, "a chart took more than %g s: %s\n", kMostSecondsPerChart,
                   generated_chart(current_[w].load()).describe().c_str());
      std::abort();
    }
  }

  const size_t charts_;
  std::atomic<size_t> next_{0}, ran_{0};
  std::atomic<unsigned> done_{0};
  std::atomic<int64_t> slowest_ns_{0};
  std::vector<std::atomic<int64_t>> started_;
  std::vector<std::atomic<uint64_t>> current_;
  std::mutex mutex_;
  std::vector<std::string> faults_;
};

TEST(ChartSweep, EveryGeneratedChartRunsEveryStepWithoutAFault) {
  Sweep sweep(kCharts);
  sweep.run();
  EXPECT_EQ(sweep.charts_run(), kCharts);
  const auto& faults = sweep.faults();
  EXPECT_TRUE(faults.empty()) << faults.size() << " charts failed; the first:\n"
                              << faults.front();
  for (size_t i = 1; i < std::min<size_t>(faults.size(), 10); ++i) ADD_FAILURE() << faults[i];
  EXPECT_LT(sweep.slowest_seconds(), kMostSecondsPerChart);
  std::printf("%zu charts, the slowest %.3f s\n", sweep.charts_run(), sweep.slowest_seconds());
}

// The generator reaches the edges the sweep is for: each kind of field takes its extreme
// values somewhere among the charts.
TEST(ChartSweep, TheChartsReachEveryEdgeOfTheDialog) {
  bool before_reform = false, far_future = false, pole_north = false, pole_south = false,
       equator = false, date_line_west = false, date_line_east = false, zone_west = false,
       zone_east = false, presets = false;
  int houses[3] = {};
  for (size_t i = 0; i < kCharts; ++i) {
    const GeneratedChart c = generated_chart(kFirstSeed + i);
    before_reform |= c.year < 1582;
    far_future |= c.year > 5000;
    pole_north |= c.latitude == 89.59;
    pole_south |= c.latitude == -89.59;
    equator |= c.latitude == 0;
    date_line_west |= c.longitude == 179.59;
    date_line_east |= c.longitude == -179.59;
    zone_west |= c.zone == 12;
    zone_east |= c.zone == -12;
    presets |= c.options[24] != -99;
    ++houses[c.house_system == 'P' ? 0 : c.house_system == 'R' ? 1 : 2];
  }
  EXPECT_TRUE(before_reform && far_future);
  EXPECT_TRUE(pole_north && pole_south && equator);
  EXPECT_TRUE(date_line_west && date_line_east);
  EXPECT_TRUE(zone_west && zone_east);
  EXPECT_TRUE(presets);
  for (int n : houses) EXPECT_GT(n, static_cast<int>(kCharts / 4));
}

}  // namespace
}  // namespace zenqaro
