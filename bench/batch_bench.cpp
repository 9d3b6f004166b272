// Times the command line's batch: the parts of one chart's JSON in the process (the chart cast
// from its replies, the report written for its tally, the JSON object), and whole runs of the
// real program over a batch file of 10 000 random charts, JSON Lines with and without the
// perfection table. The whole runs report charts per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/chart_json.h"
#include "new_york_chart.h"
#include "platform/devices/output_channel.h"
#include "report/horary_report.h"

extern char** environ;

namespace zenqaro::bench {
namespace {

namespace fs = std::filesystem;

StrengthTally report_tally(const ChartState& chart) {
  TextScreen screen;
  std::istringstream none;
  StreamFrontEnd front_end(none, nullptr);
  Keyboard keys(screen, front_end);
  ByteChannel out(std::make_unique<DiscardingSink>(), 132);
  Report report(chart, out, screen, keys, ReportRoute::disk("REPORT.TXT"));
  write_horary_report(report);
  return report.tally;
}

void BM_ReportForTheTally(benchmark::State& state) {
  const ChartState chart = new_york_chart();
  for (auto _ : state) benchmark::DoNotOptimize(report_tally(chart));
}
BENCHMARK(BM_ReportForTheTally)->Unit(benchmark::kMicrosecond);

void BM_ChartJson(benchmark::State& state) {
  const ChartState chart = new_york_chart();
  const StrengthTally tally = report_tally(chart);
  for (auto _ : state) benchmark::DoNotOptimize(chart_json(chart, tally));
}
BENCHMARK(BM_ChartJson)->Unit(benchmark::kMicrosecond);

// A batch file of `count` random charts (1900-2100, every zone, latitudes within 60 degrees).
std::string batch_file(const fs::path& folder, int count) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::mt19937 random(1990);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const fs::path path = folder / "charts.csv";
  std::ofstream out(path);
  out << "question,date,time,zone,lon,lat,houses\n";
  char row[160];
  for (int i = 0; i < count; ++i) {
    const int lon = pick(-179, 179), lat = pick(-60, 60);
    std::snprintf(row, sizeof row, "Question %d?,%02d %s %d,%d.%02d%c,%d,%s%03d.%02d,%s%02d.%02d,%c\n", i,
                  pick(1, 28), kMonths[pick(0, 11)], pick(1900, 2100), pick(1, 12), pick(0, 59),
                  "AP"[pick(0, 1)], pick(-12, 12), lon < 0 ? "-" : "", std::abs(lon), pick(0, 59),
                  lat < 0 ? "-" : "", std::abs(lat), pick(0, 59), "PKR"[pick(0, 2)]);
    out << row;
  }
  return path.string();
}

// One whole run of the program in `folder`: zenqaro --batch FILE --json OUT.
void run_batch(const fs::path& folder, const std::string& file) {
  const std::string out = (folder / "charts.jsonl").string();
  fs::remove(out);
  const std::string binary = ZENQARO_BINARY;
  const char* argv[] = {binary.c_str(), "--batch", file.c_str(), "--json", out.c_str(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) return;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Argument: option 30 (0 without the perfection table, 1 with it).
void BM_BatchOfTenThousandCharts(benchmark::State& state) {
  constexpr int kCharts = 10000;
  const fs::path folder = fs::temp_directory_path() / ("zenqaro-batch-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string file = batch_file(folder, kCharts);
  {
    std::ofstream options(folder / "OPTIONS.FIL");
    const double values[] = {0,  8.5, 0,  8.5, 6.25, 3.5, 4,   3.75, 6,   5,   3,   3,  3,  64, 76,
                             65, 12,  18, 15,  77,   0,   5,   5,    -99, -99, -99, -99, 75, 0,
                             static_cast<double>(state.range(0))};
    for (double v : values) options << v << "\r\n";
  }
  for (auto _ : state) run_batch(folder, file);
  state.counters["charts_per_second"] =
      benchmark::Counter(static_cast<double>(kCharts) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_BatchOfTenThousandCharts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zenqaro::bench

BENCHMARK_MAIN();
