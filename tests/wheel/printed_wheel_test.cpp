// The printed chartwheel's byte streams, and the picture they print turned back into a screen.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/machine_fixture.h"
#include "support/stuck_printer.h"
#include "wheel/printed_wheel.h"
#include "wheel_fixture.h"

namespace zenqaro {
namespace {

using testing::WheelRig;

std::vector<int> bytes_of(const std::string& s, size_t from, size_t n) {
  std::vector<int> v;
  for (size_t i = from; i < from + n && i < s.size(); ++i) v.push_back(static_cast<unsigned char>(s[i]));
  return v;
}

ChartState default_chart(AdapterMode adapter_mode) {
  ChartState chart;
  reset(chart);
  set_option_defaults(chart);
  chart.adapter_mode = adapter_mode;
  return chart;
}

TEST(PrintedWheel, ColourScreenPrintBeginsAsTheEpsonSetUpAndAStripOf700Columns) {
  const ChartState chart = default_chart(AdapterMode::kColour640x350);
  GraphicsScreen g(GraphicsMode::kColour640x350);
  const std::string out = pixel_dump_bytes(chart, g);
  EXPECT_EQ(bytes_of(out, 0, 13), (std::vector<int>{13, 13, 13, 10, 27, 64, 13, 10, 27, 65, 8, 13, 10}));
  EXPECT_EQ(out.substr(13, 11), std::string(11, ' '));
  EXPECT_EQ(bytes_of(out, 24, 4), (std::vector<int>{27, 76, 188, 2}));
  EXPECT_EQ(bytes_of(out, 28 + 700, 2), (std::vector<int>{13, 10}));
  // 80 strips, the paper fed out eight times, the closing reset.
  EXPECT_EQ(out.size(), 13u + 80 * (11 + 4 + 700 + 2) + 8 * 5 + 4);
  std::vector<int> tail;
  for (int i = 0; i < 8; ++i) tail.insert(tail.end(), {27, 65, 12, 13, 10});
  tail.insert(tail.end(), {27, 64, 13, 10});
  EXPECT_EQ(bytes_of(out, out.size() - tail.size(), tail.size()), tail);
}

struct StripCase {
  const char* name;
  double option_29;
  size_t blanks;
  std::vector<int> command;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }
class PrintedWheelStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(PrintedWheelStrips, TwoColourScreenStripStart) {
  ChartState chart = default_chart(AdapterMode::kTwoColour640x200);
  chart.options[29] = GetParam().option_29;
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  const std::string out = pixel_dump_bytes(chart, g);
  const size_t strip = 13;  // after 13 13 CR LF, the reset line and the line spacing line
  EXPECT_EQ(out.substr(strip, GetParam().blanks), std::string(GetParam().blanks, ' '));
  EXPECT_EQ(bytes_of(out, strip + GetParam().blanks, 4), GetParam().command);
  EXPECT_EQ(out.size(), 13u + 80 * (GetParam().blanks + 4 + 400 + 2) + 8 * 5 + 4);
}

INSTANTIATE_TEST_SUITE_P(Option29, PrintedWheelStrips,
                         ::testing::Values(StripCase{"SixtyDotsPerInch", 0, 7, {27, 75, 144, 1}},
                                           StripCase{"WideAt120", 1, 23, {27, 76, 144, 1}},
                                           StripCase{"TwoAt120NarrowMargin", 2, 7, {27, 76, 144, 1}},
                                           StripCase{"MinusOneAt120NarrowMargin", -1, 7, {27, 76, 144, 1}},
                                           StripCase{"HalfAt120NarrowMargin", 0.5, 7, {27, 76, 144, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintedWheel, AColumnOfThirteenPrintsAsTwentyNine) {
  const ChartState chart = default_chart(AdapterMode::kTwoColour640x200);
  GraphicsScreen g(GraphicsMode::kTwoColour640x200);
  // Pixels 4, 5 and 7 of the first strip on the bottom row: 00001101.
  for (int x : {4, 5, 7}) g.plot(x, 199, 1);
  const std::string out = pixel_dump_bytes(chart, g);
  const size_t first_graphics = 13 + 7 + 4;
  EXPECT_EQ(bytes_of(out, first_graphics, 3), (std::vector<int>{29, 29, 0}));
}

TEST(PrintedWheel, MemoryDumpReversesEachBytesBitsAndCountsItsStrips) {
  const ChartState chart = default_chart(AdapterMode::kMono720x348);
  GraphicsScreen g(GraphicsMode::kMono720x348);
  g.plot(712, 0, 1);  // the leftmost pixel of byte column 89, line 0: screen byte 128
  const std::string out = memory_dump_bytes(chart, g);
  EXPECT_EQ(bytes_of(out, 0, 8), (std::vector<int>{13, 13, 13, 13, 10, 27, 65, 8}));
  EXPECT_EQ(out.substr(8, 11), std::string(11, ' '));
  EXPECT_EQ(bytes_of(out, 19, 4), (std::vector<int>{27, 76, 184, 2}));
  EXPECT_EQ(bytes_of(out, 23, 3), (std::vector<int>{1, 1, 0}));  // the bottom dot, twice
  EXPECT_EQ(out.size(), 8u + 90 * (11 + 4 + 696 + 2) + 7 * 2 + 4);
  EXPECT_EQ(bytes_of(out, out.size() - 6, 6), (std::vector<int>{13, 10, 27, 64, 13, 10}));
}

// The printer's view of a stream: each strip line a band of 8 dot rows (bit 7 on top), each
// graphics byte a dot column, after the blanks and the 4-byte bit-image command.
std::vector<std::vector<bool>> printed_dots(const std::string& out, size_t first_strip,
                                            int strips) {
  std::vector<std::vector<bool>> rows;
  size_t i = first_strip;
  for (int s = 0; s < strips; ++s) {
    while (out[i] == ' ') ++i;
    EXPECT_EQ(out[i], 27);
    const size_t columns = static_cast<unsigned char>(out[i + 2]) +
                           256 * static_cast<size_t>(static_cast<unsigned char>(out[i + 3]));
    i += 4;
    std::vector<std::vector<bool>> band(8, std::vector<bool>(columns));
    for (size_t c = 0; c < columns; ++c, ++i)
      for (int b = 0; b < 8; ++b) band[static_cast<size_t>(b)][c] = (out[i] >> (7 - b)) & 1;
    EXPECT_EQ(out.substr(i, 2), "\r\n");
    i += 2;
    rows.insert(rows.end(), band.begin(), band.end());
  }
  return rows;
}

// A column byte of the screen as it must print: 13 prints as 29, one dot more.
bool expected_dot(int byte, int bit) {
  if (byte == 13) byte = 29;
  return (byte >> bit) & 1;
}

TEST(PrintedWheel, PixelDumpPrintsTheWheelTurnedClockwise) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  const auto g = rig.draw();
  const auto dots = printed_dots(pixel_dump_bytes(rig.chart, *g), 13, 80);
  ASSERT_EQ(dots.size(), 640u);
  ASSERT_EQ(dots[0].size(), 700u);
  for (int x0 = 0; x0 < 640; x0 += 8)
    for (int j = 0; j < 700; ++j) {
      const int y = 349 - j / 2;  // two dot columns a screen row, the bottom row first
      int byte = 0;
      for (int i = 0; i < 8; ++i) byte |= (g->point(x0 + i, y) != 0) << (7 - i);
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ(dots[static_cast<size_t>(x0 + i)][static_cast<size_t>(j)], expected_dot(byte, 7 - i))
            << "screen " << x0 + i << "," << y;
    }
}

TEST(PrintedWheel, MemoryDumpPrintsTheWheelTurnedCounterClockwise) {
  WheelRig rig(AdapterMode::kMono720x348, "JOB?\n");
  const auto g = rig.draw();
  const auto dots = printed_dots(memory_dump_bytes(rig.chart, *g), 8, 90);
  ASSERT_EQ(dots.size(), 720u);
  ASSERT_EQ(dots[0].size(), 696u);
  for (int r0 = 0; r0 < 720; r0 += 8)
    for (int j = 0; j < 696; ++j) {
      const int y = j / 2;  // two dot columns a screen line, the top line first
      // Paper row r is screen column 719 - r: the right edge at the top of the paper.
      int byte = 0;
      for (int i = 0; i < 8; ++i) byte |= (g->point(719 - (r0 + i), y) != 0) << (7 - i);
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ(dots[static_cast<size_t>(r0 + i)][static_cast<size_t>(j)], expected_dot(byte, 7 - i))
            << "screen " << 719 - (r0 + i) << "," << y;
    }
}

TEST(PrintedWheel, PrintingBlanksTheHintsAndAFailingPrinterIsIgnored) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  auto g = rig.draw();
  testing::TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.path().string();  // a folder: the printer cannot be opened
  testing::TestMachine m("", settings);
  print_chartwheel(rig.chart, *g, m.machine);
  EXPECT_EQ(g->text_row(22).substr(62, 11), std::string(11, ' '));
  EXPECT_EQ(g->text_row(24).substr(10, 13), std::string(13, ' '));
  EXPECT_EQ(m.screen.bell_count(), 1);
}

TEST(PrintedWheel, TheWholePrintReachesThePrinter) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  auto g = rig.draw();
  testing::TempDir dir;
  PlatformSettings settings;
  settings.printer = dir.file("LPT1.PRN");
  testing::TestMachine m("", settings);
  print_chartwheel(rig.chart, *g, m.machine);
  EXPECT_EQ(testing::read_file(settings.printer), pixel_dump_bytes(rig.chart, *g));
}

// A machine whose front end shows the wheel and records the busy lines it is given.
struct MachineShowingTheWheel {
  class BusyLines : public StreamFrontEnd {
   public:
    BusyLines() : StreamFrontEnd(in_, nullptr) {}
    void show_busy_line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;

   private:
    std::istringstream in_;
  };
  MachineShowingTheWheel(PlatformSettings settings, const GraphicsScreen& g)
      : keys(screen, front_end), machine{screen, keys, front_end, clock, std::move(settings)} {
    front_end.show_graphics(&g);
  }
  TextScreen screen;
  BusyLines front_end;
  Keyboard keys;
  FixedClock clock{TimeOfDay{10, 30, 0}};
  Machine machine;
};

const std::string kPrintingTheWheel = "Printing the chartwheel - Ctrl-C breaks off and ends Zenqaro.";

// While a printer command has the wheel the front end shows the printing notice, and takes it
// away once the command has ended; a printer that is a file takes the print at once: no notice.
TEST(PrintedWheel, APrinterCommandHasTheNoticeWhileItPrints) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  auto g = rig.draw();
  testing::TempDir dir;
  PlatformSettings command;
  command.printer = "|cat > '" + dir.file("spooled") + "'";
  MachineShowingTheWheel piped(command, *g);
  print_chartwheel(rig.chart, *g, piped.machine);
  EXPECT_EQ(piped.front_end.lines, (std::vector<std::string>{kPrintingTheWheel, ""}));
  EXPECT_EQ(testing::read_file(dir.file("spooled")), pixel_dump_bytes(rig.chart, *g));

  PlatformSettings file;
  file.printer = dir.file("LPT1.PRN");
  MachineShowingTheWheel filed(file, *g);
  print_chartwheel(rig.chart, *g, filed.machine);
  EXPECT_TRUE(filed.front_end.lines.empty());
}

// A command that takes nothing of the print (it fills the pipe) is given up on after the
// printer's time-out and ended with its process group; the wheel goes on as after every error
// of its own (the bell has sounded), and the notice is gone.
TEST(PrintedWheel, ACommandThatTakesNothingIsGivenUpOnAfterTheTimeOut) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  auto g = rig.draw();
  testing::TempDir dir;
  testing::StuckPrinterCommand command(dir.path().string());
  PlatformSettings settings;
  settings.printer = command.target();
  settings.printer_time_out = std::chrono::milliseconds(300);
  MachineShowingTheWheel m(settings, *g);
  print_chartwheel(rig.chart, *g, m.machine);
  const pid_t group = command.wait_started();
  ASSERT_GT(group, 0) << "the printer command never started";
  EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group)) << "the printer command was left running";
  EXPECT_EQ(m.screen.bell_count(), 1);
  EXPECT_EQ(m.front_end.lines, (std::vector<std::string>{kPrintingTheWheel, ""}));
}

}  // namespace
}  // namespace zenqaro
