// The program cast from its command line: the chart's arguments filling the dialog, and the
// outputs without one (--report, --json, --wheel, --batch) — their bytes, their refusals and
// what is left on the disk when an output cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <sys/wait.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "headless_run.h"
#include "report_files.h"
#include "support/golden.h"

namespace zenqaro {
namespace {

using namespace testing::report_charts;
using testing::expect_golden;
using testing::ProgramRun;
using testing::read_file;
using testing::run_zenqaro;
using testing::TempDir;
using testing::write_file;

const std::string kGolden = ZENQARO_GOLDEN_DIR;

// The New York chart of the dialog's replies (kNewYorkChart) as arguments.
const std::string kNewYorkArguments =
    "--question 'Will I get the job?' --date '02 SEP 1990' --time 2.45P --zone 5 --lon 74.00 "
    "--lat 40.43 --houses P";

std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The files a run leaves beside the harness's own (answers, screens, errors, options).
std::vector<std::string> outputs_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : files_in(dir.path()))
    if (name != "answers.txt" && name != "screens.txt" && name != "errors.txt" && name != "OPTIONS.FIL")
      names.push_back(name);
  return names;
}

// The report on standard output is byte for byte the file menu item 4 writes for the same
// replies: the golden files of the whole-program test, written from the dialog.
TEST(CommandLine, ReportOnStandardOutputIsTheMenusDiskFile) {
  struct Case {
    const char* golden;
    std::string arguments;
    std::string options;
  };
  const Case cases[] = {
      {"new_york_file.txt", kNewYorkArguments, options_file(0)},
      {"sydney_file.txt",
       "--question 'Is the contract safe?' --date '15 jan 1995' --time '12.30 am' --zone -10 "
       "--lon -151.13 --lat -33.52 --houses K",
       options_file(0)},
      {"reykjavik_file.txt",
       "--question 'Where is the ring?' --date '21 JUN 2003' --time 23:30 --zone 0 --lon 21.56 "
       "--lat 64.09 --houses r",
       options_file(0, 1)},
      {"new_york_perfection_file.txt", kNewYorkArguments, options_file_with_perfection(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir dir;
    write_file(dir.file("OPTIONS.FIL"), c.options);
    const ProgramRun run = run_zenqaro(dir, c.arguments + " --report -", "");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    expect_golden(kGolden + "/" + c.golden, visible_bytes(run.screens));
    EXPECT_EQ(outputs_in(dir), std::vector<std::string>{}) << "nothing but standard output";
  }
}

// The arguments without an output fill the first chart's dialog: only what they leave out is
// asked for (here the house system), and the report is the one of the typed chart.
TEST(CommandLine, ArgumentsFillTheDialogWhichAsksOnlyForWhatIsMissing) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  const std::string without_houses = kNewYorkArguments.substr(0, kNewYorkArguments.size() - 11);
  const ProgramRun run = run_zenqaro(dir, without_houses, "xP\n\r4report.txt\n7");
  EXPECT_EQ(run.status, 0) << run.errors;
  expect_golden(kGolden + "/new_york_file.txt", visible_bytes(read_file(dir.file("report.txt"))));
  // The question, date and time stood on their rows as given, never typed.
  EXPECT_NE(run.screens.find("Will I get the job?"), std::string::npos);
  EXPECT_EQ(run.screens.find("Redo from start"), std::string::npos);
}

// The chart as JSON holds the report's own numbers: its cusps and positions as the report
// prints them, and its strengths.
TEST(CommandLine, JsonHoldsThePositionsCuspsAndScoresTheReportPrints) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  const ProgramRun report = run_zenqaro(dir, kNewYorkArguments + " --report -", "");
  const ProgramRun json_run = run_zenqaro(dir, kNewYorkArguments + " --json -", "");
  ASSERT_EQ(json_run.status, 0) << json_run.errors;
  const nlohmann::json chart = nlohmann::json::parse(json_run.screens);
  EXPECT_EQ(chart["format"], 1);
  EXPECT_EQ(chart["houses"]["system"], "Placidus");
  EXPECT_NEAR(chart["moments"]["julian_day_ut"].get<double>(), 2448137.322917, 1e-6);
  const auto position = [](const nlohmann::json& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d %s %2d", p["degree"].get<int>(),
                  p["sign"].get<std::string>().c_str(), p["minute"].get<int>());
    return std::string(text);
  };
  const std::string& text = report.screens;
  static const char* const kHouses[] = {"", " 1ST", " 2ND", " 3RD", " 4TH", " 5TH", " 6TH",
                                        " 7TH", " 8TH", " 9TH", "10TH", "11TH", "12TH"};
  for (const auto& cusp : chart["cusps"]) {
    const std::string line = std::string(kHouses[cusp["house"].get<int>()]) + " HOUSE =  " + position(cusp);
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (const auto& point : chart["points"]) {
    const std::string name = point["point"];
    if (name == "ASCENDANT" || name == "MIDHEAVEN" || name == "SOUTH NODE") continue;
    const std::regex line(position(point) + "   " + name + " *[R ] +\\(");
    EXPECT_TRUE(std::regex_search(text, line)) << name << " at " << position(point);
  }
  for (const auto& [planet, score] : chart["strengths"].items()) {
    const std::regex entry(planet + ": *" + std::to_string(score.get<int>()) + " ");
    EXPECT_TRUE(std::regex_search(text, entry)) << planet << " " << score;
  }
  EXPECT_EQ(chart["perfection"], nullptr) << "option 30 is 0";
  ASSERT_FALSE(chart["aspects"].empty());
  for (const auto& aspect : chart["aspects"]) EXPECT_TRUE(aspect["orb"].is_number());
}

// A value the dialog would refuse, a field missing, a combination that contradicts itself:
// one line naming the argument and what is expected, status 2, and nothing written.
TEST(CommandLine, RefusedAndMissingArgumentsEndWithStatus2AndOneLine) {
  struct Case {
    std::string arguments, said;
  };
  const Case cases[] = {
      {"--date '31 FOO 1990'", "--date \"31 FOO 1990\": expected a date as DD MON YEAR"},
      {"--time 25:00", "--time \"25:00\": expected a clock time"},
      {"--time 13.10P", "--time \"13.10P\": expected a clock time"},
      {"--zone 13", "--zone \"13\": expected hours behind Greenwich"},
      {"--lon 74", "--lon \"74\": expected a longitude as DDD.MM"},
      {"--lat 90.00", "--lat \"90.00\": expected a latitude as DD.MM"},
      {"--houses X", "--houses \"X\": expected P (Placidus), K (Koch) or R (Regiomontanus)"},
      {"--question 'Rain, or sun?'", "--question \"Rain, or sun?\": expected the question as one field"},
      {"--no-such-argument", "The following argument was not expected: --no-such-argument"},
      {"--place 'New York' --zone 5", "--place gives the zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    const ProgramRun run = run_zenqaro(dir, c.arguments + " --report out.txt", "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("zenqaro: " + c.said), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.screens, "");
    EXPECT_EQ(outputs_in(dir), std::vector<std::string>{});
  }
  TempDir dir;
  const ProgramRun missing = run_zenqaro(dir, "--date '02 SEP 1990' --json -", "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("zenqaro: --question is missing"), std::string::npos) << missing.errors;
}

// Outputs that cannot be written: a file that exists (refused, and kept as it was), a folder
// that is not there, a closed standard output. Status 1, one line, no part of a report left.
TEST(CommandLine, AnOutputThatCannotBeWrittenEndsWithStatus1AndLeavesNothingHalfWritten) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  write_file(dir.file("kept.txt"), "an earlier chart\r\n");
  const ProgramRun exists = run_zenqaro(dir, kNewYorkArguments + " --report kept.txt", "");
  EXPECT_EQ(exists.status, 1);
  EXPECT_EQ(exists.errors, "zenqaro: --report kept.txt: File already exists\n");
  EXPECT_EQ(read_file(dir.file("kept.txt")), "an earlier chart\r\n");

  const ProgramRun no_folder = run_zenqaro(dir, kNewYorkArguments + " --json no/such/folder.json", "");
  EXPECT_EQ(no_folder.status, 1);
  EXPECT_EQ(no_folder.errors, "zenqaro: --json no/such/folder.json: File or path not found\n");

  const std::string command = "cd '" + dir.path().string() + "' && " + ZENQARO_BINARY + " " +
                              kNewYorkArguments + " --report - >&- 2> closed.txt";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(dir.file("closed.txt")), "zenqaro: standard output is closed; nothing is written\n");
  std::filesystem::remove(dir.file("closed.txt"));

  const ProgramRun folder = run_zenqaro(dir, "--batch - --report kept.txt/reports",
                                        "question,date,time,zone,lon,lat,houses\n");
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.errors.find("zenqaro: --report: "), std::string::npos) << folder.errors;
  EXPECT_EQ(outputs_in(dir), std::vector<std::string>{"kept.txt"});
}

// The wheel as the adapter's graphics screen in a PNG file; without graphics there is none.
TEST(CommandLine, WheelIsThePngOfTheAdaptersScreen) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  const ProgramRun run = run_zenqaro(dir, kNewYorkArguments + " --wheel wheel.png", "", "ZENQARO_ADAPTER=hercules");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string png = read_file(dir.file("wheel.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The image header's width and height: the 720x348 screen.
  const auto word = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(word(16), 720);
  EXPECT_EQ(word(20), 348);
  const ProgramRun none = run_zenqaro(dir, kNewYorkArguments + " --wheel none.png", "", "ZENQARO_ADAPTER=none");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.errors.find("--wheel"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}

// --now: the clock's moment (ZENQARO_CLOCK holds it) in the system's zone at that moment;
// --write-options writes the default options file once and never over one.
TEST(CommandLine, NowTakesTheClocksMomentAndWriteOptionsNeverReplacesAFile) {
  TempDir dir;
  const ProgramRun now = run_zenqaro(dir, "--now --question 'Now?' --lon 74.00 --lat 40.43 --houses P --json -", "",
                                     "ZENQARO_CLOCK='1990-09-02 14:45:00' TZ=America/New_York");
  ASSERT_EQ(now.status, 0) << now.errors;
  const nlohmann::json chart = nlohmann::json::parse(now.screens);
  EXPECT_EQ(chart["arguments"]["date"], "02 SEP 1990");
  EXPECT_EQ(chart["arguments"]["time"], 2.45);
  EXPECT_EQ(chart["arguments"]["meridiem"], "P.M.");
  EXPECT_EQ(chart["arguments"]["zone"], 4);

  const ProgramRun written = run_zenqaro(dir, "--write-options", "");
  EXPECT_EQ(written.status, 0) << written.errors;
  const std::string options = read_file(dir.file("OPTIONS.FIL"));
  EXPECT_EQ(options.substr(0, 3), "0  ");
  const ProgramRun again = run_zenqaro(dir, "--write-options", "");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.errors.find("exists already"), std::string::npos) << again.errors;
  EXPECT_EQ(read_file(dir.file("OPTIONS.FIL")), options);
}

// --page: the chart page as a PDF or an SVG file, the place's name on it; with --batch a
// folder of PDF pages; an existing file is refused and kept.
TEST(CommandLine, PageIsTheChartPageInPdfOrSvg) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  const std::string chart = "--question 'Will I get the job?' --date '02 SEP 1990' --time 2.45P --houses P "
                            "--place 'New York'";
  const ProgramRun pdf = run_zenqaro(dir, chart + " --page chart.pdf", "");
  EXPECT_EQ(pdf.status, 0) << pdf.errors;
  EXPECT_EQ(read_file(dir.file("chart.pdf")).substr(0, 5), "%PDF-");
  const ProgramRun svg = run_zenqaro(dir, chart + " --page chart.svg --colour", "");
  EXPECT_EQ(svg.status, 0) << svg.errors;
  EXPECT_NE(read_file(dir.file("chart.svg")).find("<svg"), std::string::npos);
  const ProgramRun again = run_zenqaro(dir, chart + " --page chart.pdf", "");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.errors.find("--page chart.pdf: File already exists"), std::string::npos) << again.errors;
  const std::string text = "cd '" + dir.path().string() + "' && pdftotext chart.pdf - > text.txt 2>/dev/null";
  if (std::system(text.c_str()) == 0) {
    EXPECT_NE(read_file(dir.file("text.txt")).find("New York"), std::string::npos);
  }

  write_file(dir.file("charts.csv"), "question,date,time,houses,place\nJob?,02 SEP 1990,2.45P,P,New York\n");
  const ProgramRun batch = run_zenqaro(dir, "--batch charts.csv --page pages", "");
  EXPECT_EQ(batch.status, 0) << batch.errors;
  EXPECT_EQ(files_in(dir.file("pages")), std::vector<std::string>{"0001.pdf"});
}

// A batch: one chart a row, by the columns its header names (a place in place of the zone,
// longitude and latitude); a refused row is reported with its number and the run goes on.
TEST(CommandLine, BatchWritesEveryRowThatCanBeCastAndNamesTheOthers) {
  TempDir dir;
  write_file(dir.file("OPTIONS.FIL"), options_file(0));
  const std::string rows =
      "question,date,time,zone,lon,lat,houses,place\r\n"
      "Will I get the job?,02 SEP 1990,2.45P,5,74.00,40.43,P,\r\n"
      "\"Rain, or sun?\",31 FEB 1990,2.45P,5,74.00,40.43,P,\r\n"
      "Will I get the job?,02 SEP 1990,14:45,,,,P,New York\r\n"
      "Will I get the job?,02 SEP 1990,14:45,4,74.00,40.43,P,\r\n";
  write_file(dir.file("charts.csv"), rows);
  const ProgramRun run = run_zenqaro(dir, "--batch charts.csv --json - --report reports", "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.substr(0, 19), "zenqaro: row 2: --q") << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  std::vector<nlohmann::json> lines;
  std::istringstream in(run.screens);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["arguments"]["place"], nullptr);
  EXPECT_EQ(lines[1]["arguments"]["place"], "New York");
  // The place's chart is the one typed with its numbers (daylight saving: zone 4).
  EXPECT_EQ(lines[1]["arguments"]["zone"], 4);
  EXPECT_EQ(lines[1]["cusps"], lines[2]["cusps"]);
  EXPECT_EQ(files_in(dir.file("reports")), (std::vector<std::string>{"0001.txt", "0003.txt", "0004.txt"}));
  expect_golden(kGolden + "/new_york_file.txt", visible_bytes(read_file(dir.file("reports/0001.txt"))));
  EXPECT_EQ(read_file(dir.file("reports/0003.txt")), read_file(dir.file("reports/0004.txt")));
}

}  // namespace
}  // namespace zenqaro

namespace zenqaro {
namespace {

// What bash's completion offers for the words typed so far (the last one being completed).
std::string completions(const std::string& words) {
  testing::TempDir dir;
  const std::string script = "source '" + std::string(ZENQARO_COMPLETION) + "'\n" +
                             "COMP_WORDS=('" + std::string(ZENQARO_BINARY) + "' " + words + ")\n" +
                             "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n_zenqaro\n" +
                             "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  testing::write_file(dir.file("complete.sh"), script);
  const std::string command = "bash '" + dir.file("complete.sh") + "' > '" + dir.file("out.txt") + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "(bash failed)";
  return testing::read_file(dir.file("out.txt"));
}

TEST(CommandLineCompletion, ArgumentsHouseSystemsAndPlaceNamesFromTheGazetteer) {
  EXPECT_EQ(completions("--hou"), "--houses\n");
  EXPECT_EQ(completions("--houses ''"), "P\nK\nR\n");
  EXPECT_EQ(completions("--place Reykjav"), "Reykjavik\n");
  // A name with a blank comes quoted for the command line; a name in another language gives
  // the place's own.
  EXPECT_EQ(completions("--places 'New Yo'"), "New\\ York\n");
  EXPECT_EQ(completions("--place 'münch'"), "Munich\n");
  EXPECT_EQ(completions("--place Xyzzyq"), "\n");
}

}  // namespace
}  // namespace zenqaro
