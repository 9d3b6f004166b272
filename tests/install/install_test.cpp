// Installs this build with `cmake --install` into a temporary prefix and checks what a user gets:
// the three programs in bin, a manual page for each in share/man/man1, and pages that agree with
// what the programs answer to --version, --help and a stray argument.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/ascii_case.h"
#include "platform/machine/version.h"

namespace {

namespace fs = std::filesystem;
using zenqaro::kVersion;
using zenqaro::upper_case;

// The default of -1 stays when popen fails or the command dies by a signal, so a test that expects
// 0 or 2 fails in both cases.
struct CommandResult {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

// Runs `command` with sh and collects its standard output.
CommandResult run(const std::string& command) {
  CommandResult result;
  // popen passes on standard output alone. A caller that wants the error text in `output` adds
  // 2>&1 to its command.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  // Closed only after the read loop has met the end: closing earlier could end a command still
  // writing with SIGPIPE and change its status. pclose gives a wait status, so an exit with 2 has
  // to be unpacked by WEXITSTATUS.
  const int status = ::pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// Single quotes keep spaces and $ in a path from the shell; the path itself must hold no single
// quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool man_is_installed() { return run("command -v man >/dev/null 2>&1").status == 0; }

// The lines of the manual page's section `title` (".SH title" up to the next ".SH").
std::vector<std::string> section_lines(const std::string& page, const std::string& title) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    // Every .SH line closes the section before it and is itself left out, while .SS subsections
    // stay inside. The title must match the whole line; a missing section gives an empty list.
    if (line.rfind(".SH ", 0) == 0) {
      inside = line == ".SH " + title;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

std::set<std::string> settings_named(const std::string& text) {
  // The repeated group takes the longest name: ZENQARO_PRINTER_TIMEOUT counts as itself, not as
  // ZENQARO_PRINTER.
  static const std::regex setting("ZENQARO_[A-Z]+(_[A-Z]+)*");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), setting); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

// The settings that the page's ENVIRONMENT section gives an entry of their own (".B NAME" after
// ".TP").
std::set<std::string> settings_documented(const std::string& page) {
  std::set<std::string> names;
  const std::vector<std::string> lines = section_lines(page, "ENVIRONMENT");
  for (size_t i = 1; i < lines.size(); ++i) {
    // substr(3) drops ".B ", so ".B ZENQARO_CLOCK" gives "ZENQARO_CLOCK". A setting merely
    // mentioned in running text is not counted.
    if (lines[i - 1] == ".TP" && lines[i].rfind(".B ZENQARO_", 0) == 0) names.insert(lines[i].substr(3));
  }
  return names;
}

// Each test gets an install of its own: SetUp builds a fresh prefix and TearDown removes it, so no
// test sees files left by another. A failed ASSERT in SetUp keeps the test body from running.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zenqaro-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X's in place, so `pattern` now holds the real folder. It is stored
    // before the install runs, so that TearDown also removes a half-finished tree.
    prefix_ = pattern;
    const CommandResult install = run(std::string(ZENQARO_CMAKE_COMMAND) + " --install " +
                                      quoted(ZENQARO_BUILD_DIR) + " --prefix " + quoted(prefix_) +
                                      " 2>&1");
    ASSERT_EQ(install.status, 0) << install.output;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(prefix_, ignored);
  }
  fs::path program(const std::string& name) const { return prefix_ / "bin" / name; }
  fs::path page_file(const std::string& name) const {
    return prefix_ / "share" / "man" / "man1" / (name + ".1.gz");
  }
  std::string page_source(const std::string& name) const {
    const CommandResult text = run("gzip -dc " + quoted(page_file(name)));
    // EXPECT, since ASSERT cannot be used in a function that returns a value. The caller goes on
    // with whatever text was unpacked.
    EXPECT_EQ(text.status, 0) << "cannot read " << page_file(name);
    return text.output;
  }

  fs::path prefix_;
};

TEST_F(InstalledTree, PutsTheProgramsInBinAndTheirPagesInMan1) {
  for (const std::string name : {"zenqaro", "grdump", "prnview"}) {
    struct stat info {};
    ASSERT_EQ(::stat(program(name).c_str(), &info), 0) << program(name) << " is not installed";
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH) != 0)
        << program(name) << " is not a program everyone can run";

    std::ifstream page(page_file(name), std::ios::binary);
    ASSERT_TRUE(page) << page_file(name) << " is not installed";
    // 1f 8b are the two bytes that open every gzip file. get() returns EOF for a file that is too
    // short, which matches neither.
    const int first = page.get(), second = page.get();
    EXPECT_EQ(first, 0x1f) << page_file(name) << " is not gzip-compressed";
    EXPECT_EQ(second, 0x8b) << page_file(name) << " is not gzip-compressed";
  }
}

TEST_F(InstalledTree, ZenqaroPageListsEveryOptionAndEverySettingOfTheStandInPc) {
  const std::string page = page_source("zenqaro");
  std::vector<int> options;
  const std::vector<std::string> lines = section_lines(page, "OPTIONS.FIL");
  for (size_t i = 1; i < lines.size(); ++i) {
    // ".B 30" gives 30. The entries are kept in page order, so the comparison below also catches a
    // gap, a repeat or a swapped pair.
    if (lines[i - 1] == ".TP" && lines[i].rfind(".B ", 0) == 0) options.push_back(std::stoi(lines[i].substr(3)));
  }
  std::vector<int> one_to_thirty;
  for (int n = 1; n <= 30; ++n) one_to_thirty.push_back(n);
  EXPECT_EQ(options, one_to_thirty);

  EXPECT_EQ(settings_documented(page),
            (std::set<std::string>{"ZENQARO_ADAPTER", "ZENQARO_CASEBOOK", "ZENQARO_CLOCK", "ZENQARO_DISPLAY",
                                   "ZENQARO_FONTS", "ZENQARO_PAGE", "ZENQARO_PRINTER", "ZENQARO_PRINTER_TIMEOUT",
                                   "ZENQARO_SCREENS"}));
  std::vector<std::string> menu;  // the lines of the subsection on the menu
  std::istringstream in(page);
  std::string line;
  bool in_menu = false;
  while (std::getline(in, line)) {
    // A line starting with .S, be it .SS or .SH, ends the menu subsection unless it is the menu's
    // own heading.
    if (line.rfind(".S", 0) == 0) in_menu = line == ".SS The menu";
    else if (in_menu) menu.push_back(line);
  }
  for (const std::string item : {"1", "2", "3", "4", "5", "6", "7"}) {
    EXPECT_NE(std::find(menu.begin(), menu.end(), ".B " + item), menu.end()) << "menu item " << item;
  }
}

// What each program's page must hold beside its synopsis, and what it says of itself.
struct ProgramCase {
  const char* name;
  std::vector<std::string> sections;
};

// googletest finds this overload by argument-dependent lookup and shows the program's name for the
// parameter instead of its raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class InstalledProgram : public InstalledTree, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(InstalledProgram, PageHoldsItsSections) {
  const std::string page = page_source(GetParam().name);
  for (const std::string& title : GetParam().sections) {
    // A heading with no line under it fails here just as a missing one does.
    EXPECT_FALSE(section_lines(page, title).empty()) << GetParam().name << "(1) has no " << title;
  }
}

TEST_P(InstalledProgram, VersionAgreesWithItsPage) {
  const std::string name = GetParam().name;
  const CommandResult version = run(quoted(program(name)) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, name + " " + std::string(kVersion) + "\n");

  const std::string page = page_source(name);
  EXPECT_NE(page.find(".TH " + upper_case(name) + " 1 "), std::string::npos);
  EXPECT_NE(page.find("\"Zenqaro " + std::string(kVersion) + "\""), std::string::npos)
      << name << "(1) does not name version " << kVersion;
}

TEST_P(InstalledProgram, HelpNamesTheSettingsItsPageDocuments) {
  const std::string name = GetParam().name;
  const CommandResult help = run(quoted(program(name)) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: " + name), std::string::npos);
  // Equal sets check both directions: a setting only in the help fails, and so does one only in
  // the page. For a page with no ENVIRONMENT section the help must name none.
  EXPECT_EQ(settings_named(help.output), settings_documented(page_source(name)));
}

TEST_P(InstalledProgram, StrayArgumentEndsWithTheStatusItsPageGives) {
  const std::string name = GetParam().name;
  const CommandResult stray = run(quoted(program(name)) + " --no-such-argument 2>/dev/null");
  EXPECT_EQ(stray.status, 2);
  const std::vector<std::string> status = section_lines(page_source(name), "EXIT STATUS");
  for (const std::string code : {".B 0", ".B 1", ".B 2"}) {
    EXPECT_NE(std::find(status.begin(), status.end(), code), status.end())
        << name << "(1) does not document exit status " << code.substr(3);
  }
}

TEST_P(InstalledProgram, PageRendersWithoutWarningsIn80Columns) {
  if (!man_is_installed()) GTEST_SKIP() << "man is not installed";
  const std::string page = quoted(page_file(GetParam().name));
  // The order of the redirections matters: 2>&1 first sends the warnings to the pipe, then the
  // rendered page goes to /dev/null. Reversed, both would be thrown away and the output would be
  // empty whatever man said.
  const CommandResult warnings = run("MANWIDTH=80 man --warnings -l " + page + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.output, "");

  // The empty MAN_KEEP_FORMATTING overrides one set by the user, and col -b strips overstriking
  // that would count as extra width. The status is that of col, the last command in the pipe, so
  // the search for SYNOPSIS is what shows that man rendered the page.
  const CommandResult shown = run("MANWIDTH=80 MAN_KEEP_FORMATTING= man -l " + page + " 2>/dev/null | col -b");
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.output.find("SYNOPSIS"), std::string::npos);
  std::istringstream lines(shown.output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t width = 0;  // characters, not bytes: the pages hold a few UTF-8 signs such as ×
    // UTF-8 continuation bytes (10xxxxxx) add nothing: × is C3 97, where C3 counts 1 and 97 counts
    // 0. A tab runs to the next multiple of 8, so at width 3 it adds 5.
    for (unsigned char c : line) width += (c & 0xC0) != 0x80 ? (c == '\t' ? 8 - width % 8 : 1) : 0;
    EXPECT_LE(width, 80u) << line;
  }
}

// Each TEST_P above runs once per program listed here. The last argument puts the program's name
// in the test's name, which googletest allows only if it is unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EachProgram, InstalledProgram,
    ::testing::Values(
        ProgramCase{"zenqaro",
                    {"SYNOPSIS", "DESCRIPTION", "OPTIONS.FIL", "ENVIRONMENT", "HEADLESS USE", "FILES",
                     "EXIT STATUS"}},
        ProgramCase{"grdump",
                    {"SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "HEADLESS USE", "FILES", "EXIT STATUS"}},
        ProgramCase{"prnview",
                    {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "HEADLESS USE", "FILES", "EXIT STATUS"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
