// The graphics screen dump for the 1351 printer: the screen is printed in bands of six screen
// rows, each band one line of 24-dot bit-image graphics 1280 printer columns wide. Pure code
// over the video BIOS's read-dot and the printer BIOS's print-character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/print_screen/print_screen_request.h"
#include "platform/print_screen/printer_port.h"

namespace zenqaro::grdump {

// The printer's byte sequences.
inline constexpr std::string_view kDumpStart = "\x1bL06";     // line spacing for graphics
inline constexpr std::string_view kBandStart = "\x1b;1280";   // 1280 columns of bit image
inline constexpr std::string_view kBandEnd = "\r\n";
inline constexpr std::string_view kDumpEnd = "\x1bL08";       // line spacing back for text

inline constexpr int kBandRows = 6;
inline constexpr int kScreenRows = 200;  // bands start while the band row is above this
inline constexpr int kBandCount = (kScreenRows + kBandRows - 1) / kBandRows;  // 34

// How one screen mode is laid out on paper.
struct DumpLayout {
  int screen_width = 0;      // pixels: 640 in mode 6, 320 in modes 4 and 5
  int bytes_per_column = 0;  // printer bytes for one screen column of a band: 8 or 16
  bool four_colour = false;
};
// The layout of a CGA graphics mode; nothing for any other mode.
std::optional<DumpLayout> layout_for_mode(int mode);

// The shade patterns of the four-colour modes: 16 bytes per colour number.
using ShadeRow = std::array<uint8_t, 16>;
extern const std::array<ShadeRow, 4> kShadeTable;

// The printer bytes of one screen column of a band, from its six rows' pixels (top first).
using ColumnBuffer = std::array<uint8_t, 16>;
// Mode 6: a pixel counts as set when its colour is not 0; gives 8 bytes A1..A4 B1..B4.
std::array<uint8_t, 8> two_colour_column(const std::array<int, kBandRows>& colours);
// Modes 4 and 5: gives 16 bytes C11..C14 ... C41..C44 from the shade patterns.
ColumnBuffer four_colour_column(const std::array<int, kBandRows>& colours);

// Prints the whole screen: dump start, 34 bands of band start, the column buffers and band end,
// then dump end. Each byte goes through the printer BIOS; the first status with time-out, bit 2
// or out of paper set stops the dump at once. Returns the last status; printer_failed() on it
// tells whether the dump was stopped.
uint8_t dump_screen(const DumpLayout& layout, const VideoBios& video, PrinterBios& printer);

}  // namespace zenqaro::grdump
