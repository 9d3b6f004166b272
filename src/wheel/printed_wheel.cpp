#include "wheel/printed_wheel.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/devices/printer.h"
#include "platform/devices/printing_notice.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr char kEsc = 27;
constexpr const char* kLineEnd = "\r\n";

void put_byte(std::string& out, int b) { out += static_cast<char>(b & 0xFF); }

// A graphics byte printed twice, 13 sent as 29.
void put_graphics_byte(std::string& out, uint8_t b) {
  const int sent = b == 13 ? 29 : b;
  put_byte(out, sent);
  put_byte(out, sent);
}

void put_command(std::string& out, const ChartState& chart, int option) {
  out += kEsc;
  out += chart.option_byte(option);
}

uint8_t reversed_bits(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) r = static_cast<uint8_t>(r | (0x80 >> i));
  return r;
}

}  // namespace

std::string pixel_dump_bytes(const ChartState& chart, const GraphicsScreen& g) {
  const bool tall = g.mode() == GraphicsMode::kColour640x350;
  // Option 29 on the 640x200 screen: 0 keeps the 60-dots-per-inch letter of option 28, any
  // other value takes the 120-dots-per-inch letter of option 15; only 1 also widens the margin.
  const bool fine_print = chart.option(29) != 0;
  const bool wide_margin = chart.option(29) == 1;
  std::string out;
  put_byte(out, 13);
  put_byte(out, 13);
  out += kLineEnd;

  int margin = wide_margin ? 24 : 8;
  int bottom = 199;
  if (tall) margin = 12, bottom = 349;

  put_command(out, chart, 14);  // reset
  out += kLineEnd;

  std::string graphics;  // the bit-image command with its column count, low byte first
  if (tall) {
    put_command(graphics, chart, 15), put_byte(graphics, 188), put_byte(graphics, 2);
  } else {
    put_command(graphics, chart, fine_print ? 15 : 28);
    put_byte(graphics, 144), put_byte(graphics, 1);
  }

  put_command(out, chart, 16);  // line spacing 8/72 inch
  put_byte(out, 8);
  out += kLineEnd;

  for (int x = 0; x <= 632; x += 8) {
    out.append(static_cast<size_t>(margin - 1), ' ');
    out += graphics;
    for (int y = bottom; y >= 0; --y) {
      uint8_t b = 0;
      for (int i = 0; i < 8; ++i)
        if (g.point(x + i, y) != 0) b = static_cast<uint8_t>(b | (0x80 >> i));
      put_graphics_byte(out, b);
    }
    out += kLineEnd;
  }

  for (int i = 0; i < 8; ++i) {  // feed the paper out
    put_command(out, chart, 16);
    put_byte(out, 12);
    out += kLineEnd;
  }
  put_command(out, chart, 14);
  out += kLineEnd;
  return out;
}

std::string memory_dump_bytes(const ChartState& chart, const GraphicsScreen& g) {
  std::string out;
  put_byte(out, 13), put_byte(out, 13), put_byte(out, 13);
  out += kLineEnd;
  put_command(out, chart, 16);
  put_byte(out, 8);
  // The set-up bytes above do not count toward the first strip's column: every strip starts
  // its graphics at paper column 12.
  for (int c = 89; c >= 0; --c) {
    out.append(11, ' ');
    put_command(out, chart, 15);
    put_byte(out, 184), put_byte(out, 2);  // 696 columns
    for (int group = 0; group <= 86; ++group)
      for (int bank = 0; bank < 4; ++bank)
        put_graphics_byte(out, reversed_bits(g.display_memory(8192 * bank + 90 * group + c)));
    out += kLineEnd;
  }
  for (int i = 0; i < 7; ++i) out += kLineEnd;
  put_command(out, chart, 14);
  out += kLineEnd;
  return out;
}

namespace {

// Where the printing notice would stand on the text screen; while the wheel is shown the front
// end shows it as its busy line instead.
constexpr int kPrintingNoticeRow = TextScreen::kRows;

void blank_hints(GraphicsScreen& g) {
  struct Blank {
    int row, column, width;
  };
  static constexpr Blank kHints[] = {{21, 65, 3},  {22, 63, 11}, {23, 60, 8}, {24, 57, 17},
                                     {21, 11, 6},  {22, 11, 8},  {23, 11, 9}, {24, 11, 13}};
  for (const Blank& b : kHints) {
    try {
      g.locate(b.row, b.column);
      g.write(std::string(static_cast<size_t>(b.width), ' '));
    } catch (const IoError&) {
      // Ignored, as every error while the wheel is shown.
    }
  }
}

}  // namespace

void print_chartwheel(const ChartState& chart, GraphicsScreen& g, Machine& machine) {
  blank_hints(g);
  const bool memory_dump = chart.adapter_mode == AdapterMode::kMono720x348;
  const std::string bytes = memory_dump ? memory_dump_bytes(chart, g) : pixel_dump_bytes(chart, g);
  // The bell sounds before the closing reset line.
  const std::string_view head = std::string_view(bytes).substr(0, bytes.size() - 4);
  const std::string_view tail = std::string_view(bytes).substr(head.size());
  std::unique_ptr<PrinterSink> printer;
  std::optional<PrintingNotice> printing;  // while a printer command has the wheel
  try {
    printer = open_printer(machine.settings);
    if (printer->runs_a_command()) printing.emplace(machine, "the chartwheel", kPrintingNoticeRow);
    printer->write(head);
  } catch (const IoError&) {
    // Neither dump checks the printer: the routine runs to its end and the wheel goes on. A
    // printer that has timed out fails every later write at once and is not waited for again.
  }
  machine.screen.bell();
  try {
    if (printer) {
      printer->write(tail);
      printer->close();
    }
  } catch (const IoError&) {
  }
}

}  // namespace zenqaro
