// The chart page as files: one page of the paper asked for, its fonts embedded in the PDF, an
// SVG that xmllint takes and whose rendering by librsvg agrees with the PDF's by poppler, the
// chart's text in it, an existing file never touched; and F2 and F3 on the wheel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/errors.h"
#include "platform/machine/machine.h"
#include "support/error_code_printer.h"
#include "support/temp_dir.h"
#include "wheel/chart_page.h"
#include "wheel/chartwheel.h"
#include "wheel/page_from_wheel.h"
#include "wheel_fixture.h"

namespace zenqaro {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::read_png_rgb;
using testing::TempDir;
using testing::WheelRig;
using testing::write_file;

// What a command wrote on its standard output, and whether it ended well.
struct Ran {
  // False until the command has ended with status zero, so a pipe that could not be opened also
  // reads as a failure.
  bool ok = false;
  std::string out;
};
// Runs the command through the shell, with its error output joined to the rest so that a failed
// expectation can show why the tool complained.
Ran run(const std::string& command) {
  Ran ran;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  // The buffer has no closing NUL, so the count from fread sets how much is added. Reading goes on
  // to the end of the output before the pipe is closed, or the command could be cut off while
  // still writing.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, n);
  // pclose waits for the command and returns its status; zero means that it ended normally with
  // exit code 0.
  ran.ok = ::pclose(pipe) == 0;
  return ran;
}

// The shell's own command -v succeeds when the name can be run, without running the tool.
bool have(const char* tool) { return run(std::string("command -v ") + tool).ok; }

// Single quotes keep the shell from splitting a path at spaces or expanding it. The string itself
// must contain no single quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

class ChartPageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xmllint", "rsvg-convert", "pdftoppm", "pdfinfo", "pdffonts", "pdftotext"})
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed (libxml2-utils, librsvg2-bin, poppler-utils)";
  }
  // Writes the page and hands back its path for the tools. An existing file is refused, so each
  // call within a test needs a new name.
  std::string written(const std::string& name, const PageStyle& style) {
    const std::string path = dir.file(name);
    write_chart_page(rig.chart, path, style);
    return path;
  }
  WheelRig rig{AdapterMode::kColour640x350, "JOB?\n"};
  // A fresh folder for each test, since the fixture is built anew; two tests may therefore use the
  // same file names.
  TempDir dir;
};

// The size is text exactly as pdfinfo prints it, with its rounding and the paper's name, and is
// compared as text.
struct PaperCase {
  PagePaper paper;
  const char* pdfinfo_size;
};

TEST_F(ChartPageFiles, ThePdfIsOnePageOfThePaperWithItsFontsEmbedded) {
  for (const PaperCase& c : {PaperCase{a4_page_paper(), "595.276 x 841.89 pts (A4)"},
                             PaperCase{letter_page_paper(), "612 x 792 pts (letter)"}}) {
    PageStyle style;
    style.paper = c.paper;
    const std::string pdf = written("page-" + c.paper.name + ".pdf", style);
    const Ran info = run("pdfinfo " + quoted(pdf));
    ASSERT_TRUE(info.ok) << info.out;
    // The spaces are those of pdfinfo's column, and the newline keeps a count such as 10 from
    // matching.
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(c.pdfinfo_size), std::string::npos) << info.out;
    const Ran fonts = run("pdffonts " + quoted(pdf));
    ASSERT_TRUE(fonts.ok) << fonts.out;
    int listed = 0;
    // Visits each mention of the font family and cuts the line from there to its end, so that the
    // columns tested belong to that font.
    for (size_t at = fonts.out.find("DejaVuSans"); at != std::string::npos;
         at = fonts.out.find("DejaVuSans", at + 1)) {
      ++listed;
      const std::string line = fonts.out.substr(at, fonts.out.find('\n', at) - at);
      // The two neighbouring columns say that the font is embedded and that it is a subset.
      EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded: " << line;
    }
    // Without a least count the loop would pass on a table that lists none of these fonts.
    EXPECT_GE(listed, 2) << fonts.out;
    // This looks through the whole table, so it also covers fonts of another name and the column
    // for the Unicode map.
    EXPECT_EQ(fonts.out.find(" no "), std::string::npos) << fonts.out;
  }
}

TEST_F(ChartPageFiles, TheSvgIsSelfContainedAndValid) {
  const std::string svg = written("page.svg", {});
  const Ran lint = run("xmllint --noout " + quoted(svg));
  EXPECT_TRUE(lint.ok) << lint.out;
  const std::string text = read_file(svg);
  EXPECT_EQ(text.find("<text"), std::string::npos) << "glyphs are paths, not text needing a font";
  EXPECT_EQ(text.find("<image"), std::string::npos);
  // Together with the line below, this makes sure that the drawing links to nothing on the web or
  // on the disk.
  EXPECT_EQ(text.find("href=\"http"), std::string::npos);
  EXPECT_EQ(text.find("href=\"file"), std::string::npos);
  // Shows that something was drawn, since an empty SVG would pass the tests for what must be
  // absent.
  EXPECT_NE(text.find("<path"), std::string::npos);
  // With the default style the page is as wide as A4, 595.276 points; the number is cut short so
  // that the last digits may be rounded either way.
  EXPECT_NE(text.find("width=\"595.27"), std::string::npos) << "in points: " << text.substr(0, 400);
}

// The SVG by librsvg and the PDF by poppler at the same size (twice the page's points), then
// both averaged over blocks of 8 by 8 pixels, which leaves most of the two renderers' ways of
// anti-aliasing behind (poppler's own rasterizer against cairo's) but not a mark that one
// shows and the other does not (a symbol of the grid is some 19 pixels across): no block
// differs by more than 48 levels of 255 in any channel (the edges of the bold title differ by
// up to some 30: the PDF's glyphs are hinted by FreeType, the SVG's paths are not), fewer than
// one block in a hundred by more than 24, and they differ by less than 1 level on average.
TEST_F(ChartPageFiles, TheSvgAndThePdfRenderAlike) {
  for (const bool colour : {false, true}) {
    PageStyle style;
    style.colour = colour;
    style.paper = a4_page_paper();
    const std::string name = colour ? "colour" : "black";
    const std::string svg = written(name + ".svg", style);
    const std::string pdf = written(name + ".pdf", style);
    // Twice 595.276 by 841.89 points is 1190.55 by 1683.78, rounded to whole pixels.
    constexpr int kWidth = 1191, kHeight = 1684, kBlock = 8;
    const std::string size = " -w " + std::to_string(kWidth) + " -h " + std::to_string(kHeight);
    ASSERT_TRUE(run("rsvg-convert" + size + " -o " + quoted(dir.file(name + "-svg.png")) + " " + quoted(svg)).ok);
    // With -singlefile, pdftoppm adds .png to the name and no page number, so the name is given
    // without an ending.
    ASSERT_TRUE(run("pdftoppm -png -singlefile -scale-to-x " + std::to_string(kWidth) + " -scale-to-y " +
                    std::to_string(kHeight) + " " + quoted(pdf) + " " + quoted(dir.file(name + "-pdf")))
                    .ok);
    const auto from_svg = read_png_rgb(dir.file(name + "-svg.png"));
    const auto from_pdf = read_png_rgb(dir.file(name + "-pdf.png"));
    // The loops index both pictures with kWidth and kHeight, so a wrong size must stop the test
    // here, before it could read the wrong pixels or run past the end.
    ASSERT_EQ(from_svg.width, kWidth);
    ASSERT_EQ(from_pdf.width, kWidth);
    ASSERT_EQ(from_svg.height, kHeight);
    ASSERT_EQ(from_pdf.height, kHeight);
    double worst = 0, total = 0;
    int blocks = 0, worst_x = 0, worst_y = 0, over = 0;
    // Only whole blocks are compared: 148 across and 210 down, 31080 in all. The last 7 columns
    // and 4 rows of pixels are left out.
    for (int by = 0; by + kBlock <= kHeight; by += kBlock) {
      for (int bx = 0; bx + kBlock <= kWidth; bx += kBlock) {
        for (size_t k = 0; k < 3; ++k) {
          double a = 0, b = 0;
          for (int y = by; y < by + kBlock; ++y)
            for (int x = bx; x < bx + kBlock; ++x) {
              // Pixels lie row by row with three bytes each, and k picks the channel.
              const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3 + k;
              a += from_svg.rgb[i], b += from_pdf.rgb[i];
            }
          // The sums are taken before the difference, so a pixel darker in one picture and its
          // neighbour darker in the other cancel out; a mark missing from one picture does not.
          const double d = std::fabs(a - b) / (kBlock * kBlock);
          if (d > worst) worst = d, worst_x = bx, worst_y = by;
          // This counts channels: a block that is off in all three adds 3 towards the limit of
          // 31080 / 100 = 310.
          if (d > 24) ++over;
          // A third for each channel, so that total / blocks is the mean over blocks and channels
          // alike.
          total += d / 3;
        }
        ++blocks;
      }
    }
    EXPECT_LT(worst, 48) << name << ": the block at " << worst_x << ", " << worst_y;
    EXPECT_LT(over, blocks / 100) << name;
    EXPECT_LT(total / blocks, 1.0) << name;
    // Black on white, or the screen's black under its colours.
    EXPECT_EQ(from_pdf.rgb[0], colour ? 0 : 255) << name;
    EXPECT_EQ(from_svg.rgb[0], colour ? 0 : 255) << name;
  }
}

TEST_F(ChartPageFiles, TheBlackPageHasNoColourAndTheColourPageTheScreensPalette) {
  for (const bool colour : {false, true}) {
    PageStyle style;
    style.colour = colour;
    const std::string pdf = written(colour ? "c.pdf" : "b.pdf", style);
    // At 72 dots to the inch one pixel is one point of the page.
    ASSERT_TRUE(run("pdftoppm -png -singlefile -r 72 " + quoted(pdf) + " " + quoted(dir.file(colour ? "c" : "b"))).ok);
    const auto image = read_png_rgb(dir.file(colour ? "c.png" : "b.png"));
    // An empty picture would have no tinted pixels and so pass as a black page.
    ASSERT_GT(image.width, 0);
    size_t tinted = 0, light_green = 0;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
      const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
      // Black, white and the greys of smoothed edges have three equal channels; anything else is a
      // colour.
      if (r != g || g != b) ++tinted;
      // The match is exact, so the blended pixels at a symbol's edge do not count, only those
      // fully covered.
      if (r == 0x55 && g == 0xFF && b == 0x55) ++light_green;
    }
    if (colour) {
      EXPECT_GT(light_green, 20u) << "the points' light green";
    } else {
      EXPECT_EQ(tinted, 0u);
    }
  }
}

TEST_F(ChartPageFiles, ThePageSaysWhatTheChartIs) {
  PageStyle named;
  named.place_name = "New York";
  // The closing dash sends the text to standard output, where run() collects it, and -layout keeps
  // words that share a line on the page together.
  const Ran with_place = run("pdftotext -layout " + quoted(written("named.pdf", named)) + " -");
  const Ran without = run("pdftotext -layout " + quoted(written("plain.pdf", {})) + " -");
  ASSERT_TRUE(with_place.ok && without.ok);
  // The values must agree with one another as well as with the chart: 2:45 p.m. in a zone 5 hours
  // behind GMT is 14:45 + 5:00 = 19:45, the 7:45 p.m. shown for GMT.
  for (const char* expected : {"Will I get the job?", "02 SEP 1990", "2:45 p.m.", "zone 5.0 h behind GMT",
                               "GMT 7:45 p.m.", "Placidus houses", "Sun day, Venus hour", "Asc 1°♑53′",
                               "MC 25°♎50′", "74°00′ W, 40°43′ N"}) {
    EXPECT_NE(without.out.find(expected), std::string::npos) << expected << " in\n" << without.out;
  }
  EXPECT_NE(with_place.out.find("New York"), std::string::npos) << with_place.out;
  // The name is absent when the style gives none, so its presence in the other page comes from
  // place_name and not from the chart.
  EXPECT_EQ(without.out.find("New York"), std::string::npos);
}

TEST(ChartPage, TheHouseSystemsFallbackIsTold) {
  // The replies are given in full here, because the latitude has to be 70.00.
  WheelRig rig(AdapterMode::kColour640x350, "", "Q\n02 SEP 1990\n2.45\nP\n5\n74.00\n70.00\nP\n\r");
  // The note is put into the chart by hand, so what is tested is that the page prints it, not how
  // the note comes about.
  rig.chart.house_system_note = "Placidus houses are undefined at this latitude; Regiomontanus houses are used.";
  // The bytes are those of a PDF, in spite of the variable's name.
  const std::string svg = chart_page_bytes(rig.chart, PageFormat::kPdf, {});
  TempDir dir;
  write_file(dir.file("fallback.pdf"), svg);
  // The page has been made by now, so a machine without pdftotext still finds an exception thrown
  // while making it.
  if (!have("pdftotext")) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  const Ran text = run("pdftotext " + quoted(dir.file("fallback.pdf")) + " -");
  // Part of the sentence is looked for, and it has to come out of pdftotext unbroken on one line.
  EXPECT_NE(text.out.find("Regiomontanus houses are used"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("No planetary hour"), std::string::npos) << "70 degrees lies outside the tables";
}

TEST(ChartPage, AnExistingFileIsNeverTouchedAndABadNameMakesNone) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  TempDir dir;
  write_file(dir.file("kept.pdf"), "mine");
  struct Case {
    std::string path;
    ErrorCode code;
  };
  // A name already taken, an ending of another format, no ending at all, and a folder that does
  // not exist; each has to be refused with its own code.
  for (const Case& c : {Case{dir.file("kept.pdf"), ErrorCode::kFileAlreadyExists},
                        Case{dir.file("page.png"), ErrorCode::kInvalidFileName},
                        Case{dir.file("page"), ErrorCode::kInvalidFileName},
                        Case{dir.file("no-such-folder/page.svg"), ErrorCode::kFileNotFound}}) {
    try {
      write_chart_page(rig.chart, c.path, {});
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << c.path << " was written";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code) << c.path << ": " << e.what();
      // The part after the last slash is the bare file name, and the message must contain at least
      // that.
      EXPECT_NE(std::string(e.what()).find(c.path.substr(c.path.find_last_of('/') + 1)), std::string::npos)
          << "the message names the file: " << e.what();
    }
  }
  EXPECT_EQ(read_file(dir.file("kept.pdf")), "mine");
  // Only kept.pdf may be in the folder, so a refused write leaves no partial or temporary file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // The ending is read without regard to case, and only from the last part of the path: a dot in a
  // folder's name gives no format.
  EXPECT_EQ(page_format_of("A.SVG"), PageFormat::kSvg);
  EXPECT_EQ(page_format_of("dir.pdf/page"), std::nullopt);
}

TEST(ChartPage, AFolderThatMayNotBeWrittenIsRefusedWithItsCode) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  TempDir dir;
  fs::create_directory(dir.file("shut"));
  // The folder can still be entered and listed, but no file can be created in it, so the failure
  // is about writing and not about a missing path.
  fs::permissions(dir.file("shut"), fs::perms::owner_read | fs::perms::owner_exec);
  try {
    write_chart_page(rig.chart, dir.file("shut/page.pdf"), {});
    ADD_FAILURE() << "written";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kWriteProtected) << e.what();
  }
}

TEST(ChartPages, F2TakesTheFirstNumberFreeForBothFilesAndLeavesOthersAlone) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  TempDir dir;
  // Number 1 is taken by an SVG alone and number 2 by a PDF alone, so a search that looked at just
  // one of the two formats would stop too early.
  write_file(dir.file("chart-0001.svg"), "an svg of mine");
  write_file(dir.file("chart-0002.pdf"), "a pdf of mine");
  const SavedPages first = save_chart_pages(rig.chart, dir.path().string(), {});
  EXPECT_EQ(first.pdf, dir.file("chart-0003.pdf"));
  EXPECT_EQ(first.svg, dir.file("chart-0003.svg"));
  EXPECT_FALSE(fs::exists(dir.file("chart-0001.pdf"))) << "no half of a pair left behind";
  EXPECT_FALSE(fs::exists(dir.file("chart-0002.svg")));
  EXPECT_EQ(read_file(dir.file("chart-0001.svg")), "an svg of mine");
  EXPECT_EQ(read_file(dir.file("chart-0002.pdf")), "a pdf of mine");
  EXPECT_EQ(read_file(first.pdf).substr(0, 5), "%PDF-");
  EXPECT_NE(read_file(first.svg).find("<svg"), std::string::npos);
  // The second save finds the first one's files in the folder and goes on to the next number.
  const SavedPages second = save_chart_pages(rig.chart, dir.path().string(), {});
  EXPECT_EQ(second.pdf, dir.file("chart-0004.pdf"));
}

// A headless front end that keeps, at every wait for a key on a graphics screen, the wheel's
// bottom row: where the page's note stands.
class NoteWatchingFrontEnd : public FrontEnd {
 public:
  // The string is copied by its length, so the NUL that begins an extended key is kept as a byte
  // of its own.
  explicit NoteWatchingFrontEnd(std::string keys) : keys_(keys.begin(), keys.end()) {}
  // The row is recorded before the byte is taken, so an entry shows the screen as the keys before
  // it left it. Nothing is recorded while there is no graphics screen.
  int wait_byte(const TextScreen& screen) override {
    // A key's wait, not the wait for an extended key's second byte.
    if (graphics_ && !after_nul_) notes.push_back(graphics_->text_row(WheelPageNote::kRow));
    return next_line_byte(screen);
  }
  int next_line_byte(const TextScreen&) override {
    // When the keys run out the program is broken off, so a test with too few keys fails instead
    // of waiting for ever.
    if (keys_.empty()) throw ProgramBreak{};
    // Going through unsigned char keeps bytes above 127 positive.
    const int b = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    // A NUL opens a two-byte key unless it is itself the second byte. For NUL and then a semicolon
    // the flag goes true and then false, and the pair makes one entry in notes.
    after_nul_ = !after_nul_ && b == 0;
    return b;
  }
  // A poll takes the next key and records the row just as a wait does; it never reports that no
  // key is ready.
  std::optional<int> poll_byte(const TextScreen& screen) override { return wait_byte(screen); }
  void show(const TextScreen&) override {}
  bool line_mode() const override { return true; }
  std::vector<std::string> notes;

 private:
  std::deque<char> keys_;
  bool after_nul_ = false;
};

// Members are built in the order they are declared, whatever the order of the initialiser list.
// The keyboard is made from the screen and the front end, and the machine from all four, so they
// must stay below what they use.
struct WheelKeys {
  explicit WheelKeys(const std::string& keys, PlatformSettings settings)
      : front_end(keys), keyboard(screen, front_end), machine{screen, keyboard, front_end, clock, std::move(settings)} {}
  TextScreen screen;
  NoteWatchingFrontEnd front_end;
  Keyboard keyboard;
  FixedClock clock{TimeOfDay{14, 45, 0}};
  Machine machine;
};

// An extended key is a NUL followed by its scan code: 0x3B, 0x3C and 0x3D for F1 to F3, which are
// the characters ; < and =. The length is given because the text would otherwise end at the NUL
// and be empty.
const std::string kF1("\0;", 2), kF2("\0<", 2), kF3("\0=", 2);

TEST(ChartPageKeys, F2SavesThePageBesideTheScreensAndTellsWhereUntilTheNextKey) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  TempDir dir;
  PlatformSettings settings;
  settings.screens = dir.path().string();
  settings.printer = dir.file("LPT1.PRN");
  // The line answers the question; then come two saves and a print, and the space leaves the
  // wheel. Without that last key the front end would run dry and throw.
  WheelKeys keys("JOB?\n" + kF2 + kF2 + kF1 + " ", settings);
  show_chartwheel(rig.chart, keys.machine, rig.wheel);
  // The waits: the question's line, the first key, after each F2, after F1.
  const std::vector<std::string>& notes = keys.front_end.notes;
  // An extended key counts as one wait, which gives five. The count is asserted because the lines
  // below index the list.
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[1].find("chart-"), std::string::npos);
  // The column is counted from 1 and the string from 0. The whole width is compared, so the blank
  // after the text is part of what must be there.
  EXPECT_EQ(notes[2].substr(WheelPageNote::kColumn - 1, WheelPageNote::kWidth), "chart-0001.pdf + .svg ") << notes[2];
  EXPECT_EQ(notes[3].substr(WheelPageNote::kColumn - 1, WheelPageNote::kWidth), "chart-0002.pdf + .svg ");
  EXPECT_EQ(notes[4].find("chart-"), std::string::npos) << "the next key takes the note away";
  for (const char* name : {"chart-0001.pdf", "chart-0001.svg", "chart-0002.pdf", "chart-0002.svg"})
    EXPECT_TRUE(fs::exists(dir.file(name))) << name;
  // F1 after the note prints the wheel as F1 alone does.
  WheelRig again(AdapterMode::kColour640x350, "JOB?\n");
  // The second run differs in its keys and its printer file, so equal bytes mean that neither the
  // saves nor the note changed what F1 prints.
  PlatformSettings alone = settings;
  alone.printer = dir.file("ALONE.PRN");
  WheelKeys f1_alone("JOB?\n" + kF1 + " ", alone);
  show_chartwheel(again.chart, f1_alone.machine, again.wheel);
  EXPECT_EQ(read_file(dir.file("LPT1.PRN")), read_file(dir.file("ALONE.PRN")));
}

TEST(ChartPageKeys, F3BeepsForAPrinterThatIsNoCupsQueue) {
  WheelRig rig(AdapterMode::kTwoColour640x200, "JOB?\n");
  TempDir dir;
  PlatformSettings settings;
  settings.screens = dir.path().string();
  // A plain file path, without the cups: prefix that the next test uses.
  settings.printer = dir.file("LPT1.PRN");
  WheelKeys keys("JOB?\n" + kF3 + " ", settings);
  show_chartwheel(rig.chart, keys.machine, rig.wheel);
  EXPECT_EQ(keys.screen.bell_count(), 1);
  EXPECT_FALSE(fs::exists(dir.file("LPT1.PRN"))) << "nothing was sent to the printer";
  // The wheel's last recorded row holds no message about a page, so the beep is the only answer.
  EXPECT_EQ(keys.front_end.notes.back().find("Page"), std::string::npos);
}

TEST(ChartPageKeys, F3OnAQueueCupsWouldRefuseSaysThePageWasNotPrinted) {
  WheelRig rig(AdapterMode::kMono720x348, "JOB?\n");
  PlatformSettings settings;
  // The prefix selects a CUPS queue, and the space makes a queue name that CUPS does not accept,
  // so no real printer is needed for the failure.
  settings.printer = "cups:two words";
  WheelKeys keys("JOB?\n" + kF3 + " ", settings);
  show_chartwheel(rig.chart, keys.machine, rig.wheel);
  EXPECT_NE(keys.front_end.notes.back().find("Page not printed"), std::string::npos) << keys.front_end.notes.back();
  // The setting still counts as one that prints pages, although this page failed; that is what
  // separates this message from the beep of the test before.
  EXPECT_TRUE(prints_pages(settings));
}

TEST(ChartPageSettings, ZenqaroPageColourTurnsTheWheelsPageToTheScreensColours) {
  struct Case {
    const char* value;
    bool colour;
    bool warned;
  };
  for (const Case& c : {Case{"colour", true, false}, Case{"COLOR", true, false}, Case{"black", false, false},
                        Case{"red", false, true}}) {
    // The lookup stands in for the environment, so the test neither reads nor changes the real
    // one. Every other name is reported as unset, which leaves ZENQARO_PAGE as the one variable
    // that can cause a warning.
    const PlatformSettings s = PlatformSettings::from_lookup([&](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "ZENQARO_PAGE") return std::string(c.value);
      return std::nullopt;
    });
    EXPECT_EQ(s.page_colour, c.colour) << c.value;
    EXPECT_EQ(wheel_page_style(ChartState{}, s).colour, c.colour) << c.value;
    // An unknown value keeps the black page and adds one warning; both spellings of colour are
    // accepted without one.
    EXPECT_EQ(s.warnings.size(), c.warned ? 1u : 0u) << c.value;
  }
}

}  // namespace
}  // namespace zenqaro
