// The whole program as a user scripts it: the real zenqaro binary started in a fresh folder with
// its answers on standard input (start, title, dialog, chart, one menu item, exit), and showing
// the chartwheel through the headless front end (drawing and saving its PNG). The runs of the
// binary also report the peak resident memory of the child (ru_maxrss).
//
// Medians over repetitions: headless_run_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/options.h"
#include "entry/chart_entry.h"
#include "ephemeris/chart_steps.h"
#include "new_york_chart.h"
#include "platform/display/stream_front_end.h"
#include "wheel/chartwheel.h"

extern char** environ;

namespace {

using namespace zenqaro;
namespace fs = std::filesystem;

constexpr const char* kChartAnswers = "xWill I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";
// The same chart for a named place: the zone, longitude and latitude come from it.
constexpr const char* kPlaceChartAnswers = "xWill I get the job?\n02 SEP 1990\n2.45\nP\nP\n\r";

// A folder of its own for the runs, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zenqaro-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  // Removes everything but the answers and the options file, so that every run starts alike.
  void clear_outputs() const {
    for (const auto& entry : fs::directory_iterator(path_)) {
      const std::string name = entry.path().filename().string();
      if (name != "answers.txt" && name != "OPTIONS.FIL") fs::remove_all(entry.path());
    }
  }

 private:
  fs::path path_;
};

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct ChildRun {
  int status = -1;
  long peak_kib = 0;  // ru_maxrss of the child
};

// Runs the zenqaro binary in `folder` with answers.txt on standard input and the screens
// discarded, as `zenqaro ARGUMENTS < answers.txt > /dev/null` with a fixed clock.
ChildRun run_zenqaro(const fs::path& folder, const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string answers = (folder / "answers.txt").string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, answers.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<std::string> variables = {"ZENQARO_CLOCK=14:45:00", "ZENQARO_ADAPTER=ega",
                                        "ZENQARO_SCREENS=."};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("ZENQARO_", 0) != 0) variables.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = ZENQARO_BINARY;
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  ChildRun run;
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.peak_kib = usage.ru_maxrss;
  return run;
}

// Start, the chart, one menu item given by `menu_answers`, exit: each iteration one process.
void run_whole_program(benchmark::State& state, const std::string& menu_answers,
                       const char* expected_file, const std::vector<std::string>& arguments = {},
                       const char* chart_answers = kChartAnswers) {
  ScratchFolder folder;
  write_file(folder.path() / "OPTIONS.FIL", "");
  write_file(folder.path() / "answers.txt", chart_answers + menu_answers);
  long peak_kib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.clear_outputs();
    state.ResumeTiming();
    const ChildRun run = run_zenqaro(folder.path(), arguments);
    if (run.status != 0 || !fs::exists(folder.path() / expected_file)) {
      state.SkipWithError("the zenqaro run failed or wrote nothing");
      break;
    }
    peak_kib = std::max(peak_kib, run.peak_kib);
  }
  state.counters["peak_KiB"] = static_cast<double>(peak_kib);
}

// The disk route to its end: the space test, the whole report with the sections after it, the
// rename; then exit.
void BM_WholeRunDiskReport(benchmark::State& state) {
  run_whole_program(state, "4report.prn\n7", "report.prn");
}
BENCHMARK(BM_WholeRunDiskReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run for a named place: the gazetteer's lookup and the zone's rules read from tzdata
// add to it.
void BM_WholeRunDiskReportWithPlace(benchmark::State& state) {
  run_whole_program(state, "4report.prn\n7", "report.prn", {"--place", "New York"},
                    kPlaceChartAnswers);
}
BENCHMARK(BM_WholeRunDiskReportWithPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first showing of the wheel (glyphs loaded with their preview, the question asked in 12
// letters) saved as PNG; then exit.
void BM_WholeRunWheel(benchmark::State& state) {
  run_whole_program(state, "1Job?\n 7", "wheel-0002.png");
}
BENCHMARK(BM_WholeRunWheel)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::new_york_chart;

// Menu item 1 in process: the wheel shown through the headless front end, which draws it,
// saves its PNG and takes the key that goes back to the menu. Argument: adapter_mode (9 the
// 640x350 screen, 3 the 720x348 one, 2 the 640x200 one).
void BM_ShowWheelHeadless(benchmark::State& state) {
  ScratchFolder folder;
  ChartState chart = new_york_chart();
  chart.adapter_mode = static_cast<AdapterMode>(state.range(0));
  WheelState wheel;
  FixedClock clock(TimeOfDay{14, 45, 0});
  PlatformSettings settings;
  settings.screens = folder.path().string();
  for (auto _ : state) {
    state.PauseTiming();
    folder.clear_outputs();
    std::istringstream key(" ");
    std::ostringstream screens;  // the front end saves graphics screens only when it writes screens
    TextScreen screen;
    StreamFrontEnd front_end(key, &screens, settings.screens, chartwheel_screen_naming());
    Keyboard keys(screen, front_end);
    Machine machine{screen, keys, front_end, clock, settings};
    state.ResumeTiming();
    show_chartwheel(chart, machine, wheel);
  }
  if (!fs::exists(folder.path() / "wheel-0001.png")) state.SkipWithError("no wheel was saved");
}
BENCHMARK(BM_ShowWheelHeadless)->Arg(9)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
