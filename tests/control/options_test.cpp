#include "control/options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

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

// A new user has no options file: the defaults, and no message to start with.
TEST(Options, MissingFileKeepsTheDefaultsWithoutAMessage) {
  const OptionsRun run = load(nullptr);
  EXPECT_EQ(run.messages, 0);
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
      {"0\r\n\r\n", 2, 8.5},                      // an empty line keeps the default
      {"1234567.9\r\n", 1, 1234567},             // only seven characters count
      {"0\r\n 8 . 5\r\n", 2, 8.5},                // blanks are ignored anywhere
      {"0\r\nabc\r\n", 2, 8.5},                   // no number at all keeps the default
      {"0\r\n       5\r\n", 2, 8.5},               // nor does a number after column 7
      {"0\r\n0\r\n", 2, 0},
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

// However many lines follow the 30th, one message (one key) tells of them.
TEST(Options, AThousandLinesGiveOneMessageAndUseTheFirstThirty) {
  for (const int lines : {32, 1000, 20000}) {
    std::string file;
    for (int n = 1; n <= lines; ++n) file += std::to_string(n % 30 + 1) + "\r\n";
    const OptionsRun run = load(&file);
    EXPECT_EQ(run.messages, 1) << lines << " lines";
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(run.chart.option(n), n % 30 + 1);
  }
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

// Only the options a file names change: option 30 alone after 29 empty lines.
TEST(Options, EmptyLinesLetALaterOptionStandAlone) {
  const std::string file = std::string(29, '\n') + "1\n";
  const OptionsRun run = load(&file);
  EXPECT_EQ(run.messages, 0);
  EXPECT_EQ(run.chart.option(30), 1);
  ChartState defaults;
  reset(defaults);
  set_option_defaults(defaults);
  for (int n = 1; n < 30; ++n) EXPECT_EQ(run.chart.option(n), defaults.option(n)) << n;
}

// The default options file: thirty lines of 80 columns at most, each the option's default in
// its first seven characters and its number and meaning after them, read as the defaults; the
// installed copy in packaging/ is the same text.
TEST(Options, TheDefaultFileReadsAsTheDefaultsAndIsTheInstalledOne) {
  const std::string text = default_options_text();
  std::istringstream lines(text);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(7, 3), (n < 10 ? "  " : " ") + std::to_string(n)) << line;
  }
  EXPECT_EQ(n, 30);
  const OptionsRun run = load(&text);
  EXPECT_EQ(run.messages, 0);
  expect_defaults(run.chart);
  EXPECT_EQ(testing::read_file(ZENQARO_PACKAGED_OPTIONS_FILE), text)
      << "packaging/OPTIONS.FIL differs from the program's defaults";
}

TEST(Options, WritingTheDefaultFileNeverReplacesAnything) {
  TempDir dir;
  // Into folders that are made for it.
  const std::string path = dir.file("config/zenqaro/OPTIONS.FIL");
  write_default_options(path);
  EXPECT_EQ(testing::read_file(path), default_options_text());
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_write,
            std::filesystem::perms::none);

  // A file, a dangling link and a folder at the name are left as they are.
  const std::string mine = dir.file("OPTIONS.FIL");
  write_file(mine, "1\r\n");
  const std::string link = dir.file("link.FIL");
  std::filesystem::create_symlink(dir.file("nowhere"), link);
  for (const std::string& there : {mine, link, dir.file("config")}) {
    SCOPED_TRACE(there);
    try {
      write_default_options(there);
      ADD_FAILURE() << "written over";
    } catch (const OptionsFileError& e) {
      EXPECT_EQ(std::string(e.what()), there + " exists already; it is left as it is");
    }
  }
  EXPECT_EQ(testing::read_file(mine), "1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));

  // A folder that cannot be made: the reason, and nothing left behind.
  const std::string under_a_file = mine + "/OPTIONS.FIL";
  try {
    write_default_options(under_a_file);
    ADD_FAILURE() << "written under a file";
  } catch (const OptionsFileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write " + under_a_file + ": Not a directory");
  }
}

// The places, in order: the current folder, the user's configuration folder, the installed
// default.
TEST(Options, PlacesAreTheCurrentFolderTheUsersConfigurationAndTheInstalledDefault) {
  using Environment = std::map<std::string, std::string>;
  const auto places = [](const Environment& env) {
    return options_file_places(
        [&env](const char* name) -> std::optional<std::string> {
          const auto it = env.find(name);
          if (it == env.end()) return std::nullopt;
          return it->second;
        },
        "/usr/share/zenqaro/OPTIONS.FIL");
  };
  using Places = std::vector<std::string>;
  EXPECT_EQ(places({{"XDG_CONFIG_HOME", "/home/ann/.cfg"}, {"HOME", "/home/ann"}}),
            (Places{"OPTIONS.FIL", "/home/ann/.cfg/zenqaro/OPTIONS.FIL", "/usr/share/zenqaro/OPTIONS.FIL"}));
  EXPECT_EQ(places({{"HOME", "/home/ann"}}),
            (Places{"OPTIONS.FIL", "/home/ann/.config/zenqaro/OPTIONS.FIL", "/usr/share/zenqaro/OPTIONS.FIL"}));
  EXPECT_EQ(places({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}),
            (Places{"OPTIONS.FIL", "/home/ann/.config/zenqaro/OPTIONS.FIL", "/usr/share/zenqaro/OPTIONS.FIL"}));
  EXPECT_EQ(places({{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/ann"}}),
            (Places{"OPTIONS.FIL", "/home/ann/.config/zenqaro/OPTIONS.FIL", "/usr/share/zenqaro/OPTIONS.FIL"}))
      << "a relative folder is not taken";
  EXPECT_EQ(places({}), (Places{"OPTIONS.FIL", "/usr/share/zenqaro/OPTIONS.FIL"}));
  EXPECT_EQ(options_file_places([](const char*) { return std::nullopt; }, ""), Places{"OPTIONS.FIL"});
  EXPECT_EQ(installed_options_file().substr(installed_options_file().size() - 20), "/zenqaro/OPTIONS.FIL");
}

// The first place with anything at its name is read, and only it: a file there that cannot be
// read shows the message, and the places after it are not tried.
TEST(Options, TheFirstFileThereIsIsReadAndNoneKeepsTheDefaults) {
  TempDir dir;
  const std::string here = dir.file("here/OPTIONS.FIL"), user = dir.file("user/OPTIONS.FIL"),
                    installed = dir.file("installed/OPTIONS.FIL");
  std::filesystem::create_directories(dir.file("here"));
  std::filesystem::create_directories(dir.file("user"));
  std::filesystem::create_directories(dir.file("installed"));
  write_file(installed, default_options_text());
  write_file(user, "1\n");
  const auto load_places = [&](int keys_for_messages) {
    TestMachine m(std::string(static_cast<size_t>(keys_for_messages), 'x'));
    OptionsRun run;
    reset(run.chart);
    load_options_from(run.chart, m.screen, m.keys, {here, user, dir.file("not/a/folder/OPTIONS.FIL"), installed});
    run.messages = m.screen.bell_count();
    return run;
  };
  EXPECT_EQ(load_places(0).chart.option(1), 1) << "the user's file";
  std::filesystem::remove(user);
  const OptionsRun installed_run = load_places(0);
  EXPECT_EQ(installed_run.messages, 0);
  expect_defaults(installed_run.chart);
  EXPECT_EQ(first_options_file({here, user, installed}), installed);
  std::filesystem::remove(installed);
  EXPECT_EQ(first_options_file({here, user, installed}), std::nullopt);
  EXPECT_EQ(load_places(0).messages, 0);

  write_file(user, "1\n");
  std::filesystem::create_directory(here);  // a folder of that name: there, but no file
  const OptionsRun folder = load_places(1);
  EXPECT_EQ(folder.messages, 1);
  expect_defaults(folder.chart);
  std::filesystem::remove(here);
  std::filesystem::create_symlink(dir.file("nowhere"), here);  // a link to nothing
  EXPECT_EQ(load_places(1).messages, 1);
}

}  // namespace
}  // namespace zenqaro
