// The printer byte streams made from any screen contents: the printed chartwheel's pixel dump
// (640x350 and 640x200) and memory dump (720x348) with any printer command letters, and
// grdump's Toshiba dump of the three CGA modes with a printer that may fail at any byte. The
// fuzzer's bytes give the screen's pixels as runs of colours. Each stream must have exactly the
// length its screen calls for, and its commands and line ends must stand where they belong.
// F1's whole print (print_chartwheel) goes to a printer file too: the file holds the dump of the
// screen as the print left it, whose hint texts (rows 21 to 24) it blanked and nothing else.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "control/chart_state.h"
#include "control/options.h"
#include "grdump/screen_dump.h"
#include "platform/display/stream_front_end.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/print_screen/print_screen_request.h"
#include "platform/print_screen/printer_port.h"
#include "wheel/printed_wheel.h"

namespace {

using namespace zenqaro;

void check(bool holds) {
  if (!holds) std::abort();
}

// The fuzzer's bytes after the header as (run length, colour) pairs, laid row by row from the
// top left; the rest of the screen stays blank.
template <typename Plot>
void lay_pixels(const uint8_t* data, size_t size, int width, int height, Plot plot) {
  long at = 0;
  const long total = static_cast<long>(width) * height;
  for (size_t i = 0; i + 1 < size && at < total; i += 2) {
    const long run = (data[i] + 1L) * 7;
    for (long k = 0; k < run && at < total; ++k, ++at)
      plot(static_cast<int>(at % width), static_cast<int>(at / width), data[i + 1]);
  }
}

// One strip of the printed wheel: margin blanks, ESC letter, column count (low byte first),
// the graphics bytes (each sent twice, 13 never sent), CR LF.
size_t check_strip(std::string_view s, size_t at, size_t blanks, char letter, size_t columns) {
  for (size_t i = 0; i < blanks; ++i) check(s[at + i] == ' ');
  at += blanks;
  check(s[at] == 27 && s[at + 1] == letter);
  check(static_cast<uint8_t>(s[at + 2]) + 256u * static_cast<uint8_t>(s[at + 3]) == columns);
  at += 4;
  for (size_t i = 0; i < columns; i += 2) {
    check(s[at + i] == s[at + i + 1]);
    check(s[at + i] != 13);
  }
  at += columns;
  check(s.substr(at, 2) == "\r\n");
  return at + 2;
}

void check_wheel_stream(const ChartState& chart, GraphicsMode mode, const std::string& s) {
  const auto letter = [&](int n) { return chart.option_byte(n); };
  if (mode == GraphicsMode::kMono720x348) {
    check(s.size() == 8 + 90 * 713 + 18);
    check(s.substr(0, 5) == "\r\r\r\r\n");
    size_t at = 8;
    for (int strip = 0; strip < 90; ++strip) at = check_strip(s, at, 11, letter(15), 696);
    check(s.substr(at, 14) == "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    check(s[at + 14] == 27 && s.substr(at + 16) == "\r\n");
    return;
  }
  const bool tall = mode == GraphicsMode::kColour640x350;
  const bool wide = chart.option(29) == 1;  // the wider margin
  const bool fine = chart.option(29) != 0;  // the letter of option 15 in place of option 28
  const size_t blanks = tall ? 11 : wide ? 23 : 7;
  const size_t columns = tall ? 700 : 400;
  check(s.size() == 13 + 80 * (blanks + 4 + columns + 2) + 44);
  size_t at = 13;
  for (int strip = 0; strip < 80; ++strip)
    at = check_strip(s, at, blanks, letter(tall || fine ? 15 : 28), columns);
  for (int feed = 0; feed < 8; ++feed, at += 5) check(s[at] == 27 && s[at + 2] == 12);
  check(s.substr(s.size() - 2) == "\r\n");
}

void check_printed_wheel(const ChartState& chart, const GraphicsScreen& g) {
  check_wheel_stream(chart, g.mode(),
                     g.mode() == GraphicsMode::kMono720x348 ? memory_dump_bytes(chart, g) : pixel_dump_bytes(chart, g));
}

// F1's print of the screen, with a line of text in every text row, to a printer file.
void check_print_chartwheel(ChartState& chart, GraphicsScreen& g) {
  char path[] = "/tmp/zenqaro-print-streams-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return;
  close(fd);
  chart.adapter_mode = g.mode() == GraphicsMode::kMono720x348     ? AdapterMode::kMono720x348
                       : g.mode() == GraphicsMode::kColour640x350 ? AdapterMode::kColour640x350
                                                                   : AdapterMode::kTwoColour640x200;
  std::string rows_before[GraphicsScreen::kTextRows + 1];
  for (int row = 1; row <= GraphicsScreen::kTextRows; ++row) {
    try {
      g.locate(row, 1);
      g.write(std::string(GraphicsScreen::kTextColumns - 1, 'H'));
    } catch (const IoError&) {
      // Without the console fonts the screen shows no text; the print goes on all the same.
    }
    rows_before[row] = g.text_row(row);
  }
  TextScreen screen;
  std::istringstream no_keys;
  StreamFrontEnd front_end(no_keys, nullptr);
  Keyboard keys(screen, front_end);
  FixedClock clock(TimeOfDay{0, 0, 0});
  PlatformSettings settings;
  settings.printer = path;
  Machine machine{screen, keys, front_end, clock, settings};
  print_chartwheel(chart, g, machine);
  std::ifstream in(path, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  unlink(path);
  check_wheel_stream(chart, g.mode(), printed);
  check(printed == (g.mode() == GraphicsMode::kMono720x348 ? memory_dump_bytes(chart, g) : pixel_dump_bytes(chart, g)));
  for (int row = 1; row <= GraphicsScreen::kTextRows; ++row) {
    const bool hint_row = row >= 21 && row <= 24;
    const bool kept = g.text_row(row) == rows_before[row];
    if (rows_before[row].find('H') != std::string::npos) check(kept != hint_row);
  }
}

class RecordingPrinter : public PrinterBios {
 public:
  explicit RecordingPrinter(long fail_at, uint8_t status) : fail_at_(fail_at), status_(status) {}
  uint8_t print_character(uint8_t byte) override {
    bytes += static_cast<char>(byte);
    return static_cast<long>(bytes.size()) - 1 == fail_at_ ? status_ : printer_status::kReady;
  }
  std::string bytes;

 private:
  long fail_at_;
  uint8_t status_;
};

void check_grdump(int mode, const uint8_t* data, size_t size, long fail_at, uint8_t status) {
  const auto layout = grdump::layout_for_mode(mode);
  check(layout.has_value());
  PrintScreenRequest screen = PrintScreenRequest::for_graphics(mode, layout->screen_width, 200);
  lay_pixels(data, size, layout->screen_width, 200,
             [&](int x, int y, int c) { screen.set_dot(x, y, c & (layout->four_colour ? 3 : 1)); });
  RecordingPrinter whole(-1, 0);
  check(!printer_failed(grdump::dump_screen(*layout, screen, whole)));
  const size_t band = grdump::kBandStart.size() +
                      static_cast<size_t>(layout->screen_width * layout->bytes_per_column) +
                      grdump::kBandEnd.size();
  const std::string_view s = whole.bytes;
  check(s.size() == grdump::kDumpStart.size() + grdump::kBandCount * band + grdump::kDumpEnd.size());
  check(s.substr(0, grdump::kDumpStart.size()) == grdump::kDumpStart);
  for (int b = 0; b < grdump::kBandCount; ++b) {
    const size_t at = grdump::kDumpStart.size() + static_cast<size_t>(b) * band;
    check(s.substr(at, grdump::kBandStart.size()) == grdump::kBandStart);
    check(s.substr(at + band - 2, 2) == grdump::kBandEnd);
  }
  check(s.substr(s.size() - grdump::kDumpEnd.size()) == grdump::kDumpEnd);

  // A printer that fails at one byte stops the dump right there, with the same bytes before.
  RecordingPrinter failing(fail_at, status);
  const uint8_t last = grdump::dump_screen(*layout, screen, failing);
  if (fail_at < static_cast<long>(s.size()) && printer_failed(status)) {
    check(printer_failed(last));
    check(failing.bytes.size() == static_cast<size_t>(fail_at) + 1);
  } else {
    check(failing.bytes.size() == s.size());
  }
  check(s.substr(0, failing.bytes.size()) == failing.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Header: the screen, the five command letters (options 14, 15, 16, 28, 29), where the
  // grdump printer fails (two bytes, scaled over the dump) and with which status.
  constexpr size_t kHeader = 9;
  if (size < kHeader) return 0;
  const int choice = data[0] % 6;
  const uint8_t* pixels = data + kHeader;
  const size_t pixel_bytes = size - kHeader;
  if (choice < 3) {
    static constexpr GraphicsMode kModes[] = {GraphicsMode::kColour640x350, GraphicsMode::kMono720x348,
                                              GraphicsMode::kTwoColour640x200};
    ChartState chart;
    reset(chart);
    set_option_defaults(chart);
    const int letters[] = {14, 15, 16, 28};
    for (int i = 0; i < 4; ++i) chart.options[letters[i]] = data[1 + i];
    chart.options[29] = data[5] % 4 - 1;  // -1, 0, 1 or 2
    GraphicsScreen g(kModes[choice]);
    lay_pixels(pixels, pixel_bytes, g.width(), g.height(), [&](int x, int y, int c) { g.plot(x, y, c); });
    check_printed_wheel(chart, g);
    check_print_chartwheel(chart, g);
  } else {
    static constexpr int kCgaModes[] = {kVideoModeFourColour, kVideoModeFourColourGrey, kVideoModeTwoColour};
    const long fail_at = (data[6] + 256L * data[7]) * 3;
    check_grdump(kCgaModes[choice - 3], pixels, pixel_bytes, fail_at, data[8]);
  }
  return 0;
}
