#include "control/options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/machine/number_text.h"
#include "support/machine_fixture.h"

namespace zenqaro {
namespace {

using testing::TempDir;
using testing::TestMachine;
using testing::write_file;

struct OptionsRun {
  ChartState chart;
  int messages = 0;
};

// Loads the options from the file at `path`, with enough keys for the messages.
OptionsRun load_from(const std::string& path) {
  TestMachine m(std::string(40, 'x'));
  OptionsRun run;
  reset(run.chart);
  load_options(run.chart, m.screen, m.keys, path);
  run.messages = m.screen.bell_count();
  if (run.messages > 0) {
    EXPECT_EQ(m.screen.row_text(12).substr(18, 41), "ERROR with options file named OPTIONS.FIL");
    EXPECT_EQ(m.screen.cell(12, 19).colour, 28);
    EXPECT_EQ(m.screen.row_text(14).substr(11, 56),
              "Program will use default values for all option settings.");
    EXPECT_EQ(m.screen.cell(14, 12).colour, 11);
    EXPECT_EQ(m.screen.row_text(20).substr(11, 56),
              "Press any key when you have acknowledged this condition.");
    EXPECT_EQ(m.screen.cell(20, 12).colour, 14);
  }
  return run;
}

// Loads the options from `contents` (or from a missing file).
OptionsRun load(const std::string* contents) {
  TempDir dir;
  const std::string path = dir.file("OPTIONS.FIL");
  if (contents) write_file(path, *contents);
  return load_from(path);
}

void expect_defaults(const ChartState& chart) {
  ChartState defaults;
  reset(defaults);
  set_option_defaults(defaults);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(chart.option(n), defaults.option(n)) << "option " << n;
}

TEST(Options, MissingFileShowsTheMessageOnceAndKeepsTheDefaults) {
  const OptionsRun run = load(nullptr);
  EXPECT_EQ(run.messages, 1);
  const double expected[31] = {0,  0, 8.5, 0,   8.5, 6.25, 3.5, 4,   3.75, 6,  5,
                               3,  3, 3,   64,  76,  65,   12,  18,  15,   77, 0,
                               5,  5, -99, -99, -99, -99,  75,  0,   0};
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(run.chart.option(n), expected[n]) << "option " << n;
}

TEST(Options, LinesSetTheirOptionsFromTheFirstSevenCharacters) {
  struct Case {
    std::string file;
    int option;
    double value;
  };
  const Case cases[] = {
      {"1\r\n", 1, 1},                            // the true node; the rest stay at defaults
      {"1\r\n", 2, 8.5},
      {"0\r\n5.5    this comment is ignored\r\n", 2, 5.5},
      {"0\r\n\r\n", 2, 0},                        // an empty line sets its option to 0
      {"1234567.9\r\n", 1, 1234567},             // only seven characters count
      {"0\r\n 8 . 5\r\n", 2, 8.5},                // blanks are ignored anywhere
      {"0\r\nabc\r\n", 2, 0},                     // no number at all gives 0
      {"0\n7\n", 2, 7},                           // LF line ends are read too
  };
  for (const Case& c : cases) {
    const OptionsRun run = load(&c.file);
    EXPECT_EQ(run.messages, 0) << c.file;
    EXPECT_EQ(run.chart.option(c.option), c.value) << c.file;
  }
}

TEST(Options, TimeZonePresetLines) {
  std::string file;
  for (int n = 1; n <= 23; ++n) file += "0\r\n";
  const std::string east_file = file + "-1\r\n";
  const OptionsRun east = load(&east_file);
  EXPECT_EQ(east.chart.option(24), -1);
  const std::string ask_file = file + "-99\r\n";
  const OptionsRun ask = load(&ask_file);
  EXPECT_EQ(ask.chart.option(24), -99);
}

// The line of option n holding `value`, after lines that keep the defaults.
std::string file_setting(int n, const std::string& value) {
  const char* defaults[] = {"", "0", "8.5", "0", "8.5", "6.25", "3.5", "4", "3.75", "6", "5",
                            "3", "3", "3", "64", "76", "65", "12", "18", "15", "77", "0",
                            "5", "5", "-99", "-99", "-99", "-99", "75", "0", "0"};
  std::string file;
  for (int k = 1; k < n; ++k) file += std::string(defaults[k]) + "\r\n";
  return file + value + "\r\n";
}

// A value that would make the chart meaningless (not finite, or outside its option's range)
// shows the message once and leaves that option at its default.
TEST(Options, ValuesOutsideTheirOptionsRangeKeepTheDefault) {
  struct Case {
    int option;
    std::string value;
    bool taken;
    double default_value;
  };
  const Case cases[] = {
      {2, "180", true, 8.5},     {2, "180.001", false, 8.5}, {2, "-1", false, 8.5},
      {4, "0", true, 8.5},       {4, "-1e300", false, 8.5},  {13, "2e308", false, 3},
      {22, "1e999", false, 5},   {23, "-1e-5", false, 5},    {17, "255", true, 12},
      {17, "256", false, 12},    {18, "-1", false, 18},      {28, "1e300", false, 75},
      {1, "9999999", true, 0},   {1, "1e8", false, 0},       {21, "-1e300", false, 0},
      {24, "-1000", true, -99},  {26, "1e4", false, -99},    {27, "-1e300", false, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + " = " + c.value);
    const std::string file = file_setting(c.option, c.value);
    const OptionsRun run = load(&file);
    EXPECT_EQ(run.messages, c.taken ? 0 : 1);
    if (c.taken)
      EXPECT_EQ(run.chart.option(c.option), read_number(c.value));
    else
      EXPECT_EQ(run.chart.option(c.option), c.default_value);
  }
}

TEST(Options, ThirtyOneLinesGiveOneMessageAndUseTheFirstThirty) {
  std::string file;
  for (int n = 1; n <= 31; ++n) file += std::to_string(n) + "\r\n";
  const OptionsRun run = load(&file);
  EXPECT_EQ(run.messages, 1);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(run.chart.option(n), n);
}

// A FIFO would hold the start until some program writes into it: it is refused as no file at
// all. (Should the loader wait all the same, the test writes it a line, so that it fails rather
// than hangs.)
TEST(Options, AFifoIsNotWaitedForAndKeepsTheDefaults) {
  TempDir dir;
  const std::string path = dir.file("OPTIONS.FIL");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  auto loading = std::async(std::launch::async, [&] { return load_from(path); });
  if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "1\n", 2), 2);
      ::close(fd);
    }
  }
  const OptionsRun run = loading.get();
  EXPECT_EQ(run.messages, 1);
  expect_defaults(run.chart);
}

// Only the first 64 KiB are read: the lines within them count, the message tells that the
// rest was not read.
TEST(Options, AFileLongerThanTheBoundIsReadUpToIt) {
  const std::string file = "1\r\n8.5    " + std::string(70000, '*') + "\r\n9\r\n";
  const OptionsRun run = load(&file);
  EXPECT_EQ(run.messages, 1);
  EXPECT_EQ(run.chart.option(1), 1);
  EXPECT_EQ(run.chart.option(2), 8.5);
  EXPECT_EQ(run.chart.option(3), 0) << "the line after the bound is not read";

  const std::string within = "1\r\n" + std::string(65536 - 8, ' ') + "\r\n9\r\n";  // 65 536 bytes
  const OptionsRun full = load(&within);
  EXPECT_EQ(full.messages, 0);
  EXPECT_EQ(full.chart.option(3), 9);
}

}  // namespace
}  // namespace zenqaro
