// The dump's column buffers: in mode 6 each pixel becomes two printer columns with a
// checkerboard of dots, in modes 4 and 5 four printer columns with the colour's shade pattern;
// every screen row owns four dot rows of the 24-dot line, the last two of which stay blank.
#include "grdump/screen_dump.h"

#include <span>

namespace zenqaro::grdump {

const std::array<ShadeRow, 4> kShadeTable = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x08, 0x00, 0x20, 0x04, 0x00, 0x00, 0x02, 0x00, 0x20, 0x00, 0x00, 0x10, 0x02, 0x00, 0x08, 0x01},
    {0x08, 0x14, 0x20, 0x10, 0x00, 0x01, 0x02, 0x01, 0x20, 0x10, 0x00, 0x00, 0x02, 0x05, 0x08, 0x04},
    {0x28, 0x14, 0x28, 0x14, 0x02, 0x01, 0x02, 0x01, 0x20, 0x10, 0x20, 0x10, 0x0A, 0x05, 0x0A, 0x05},
}};

namespace {

// The last dot rows of each printer line stay blank.
constexpr uint8_t kLastByteMask = 0xFC;

uint8_t rotate_right(uint8_t byte) { return static_cast<uint8_t>((byte >> 1) | (byte << 7)); }

}  // namespace

std::optional<DumpLayout> layout_for_mode(int mode) {
  switch (mode) {
    case kVideoModeTwoColour: return DumpLayout{640, 8, false};
    case kVideoModeFourColour:
    case kVideoModeFourColourGrey: return DumpLayout{320, 16, true};
    default: return std::nullopt;
  }
}

std::array<uint8_t, 8> two_colour_column(const std::array<int, kBandRows>& colours) {
  std::array<uint8_t, 4> a{};
  auto set = [&](int row) { return colours[static_cast<size_t>(row)] != 0; };
  if (set(0)) a[0] |= 0x28;
  if (set(1)) a[0] |= 0x02, a[1] |= 0x20;
  if (set(2)) a[1] |= 0x0A;
  if (set(3)) a[2] |= 0x28;
  if (set(4)) a[2] |= 0x02, a[3] |= 0x20;
  if (set(5)) a[3] |= 0x0A;
  std::array<uint8_t, 8> out{};
  for (size_t i = 0; i < 4; ++i) {
    out[i] = a[i];
    out[i + 4] = rotate_right(a[i]);
  }
  out[3] &= kLastByteMask;
  out[7] &= kLastByteMask;
  return out;
}

ColumnBuffer four_colour_column(const std::array<int, kBandRows>& colours) {
  ColumnBuffer c{};  // c[(k - 1) * 4 + (j - 1)] is Ckj
  auto shade = [&](int row) -> const ShadeRow& {
    return kShadeTable[static_cast<size_t>(colours[static_cast<size_t>(row)] & 3)];
  };
  for (size_t k = 1; k <= 4; ++k) {
    uint8_t* column = &c[(k - 1) * 4];
    // Rows 0 to 2 fill the column's first two bytes, rows 3 to 5 the last two, alike.
    for (size_t half = 0; half < 2; ++half) {
      const ShadeRow& top = shade(static_cast<int>(half * 3));
      const ShadeRow& middle = shade(static_cast<int>(half * 3 + 1));
      const ShadeRow& bottom = shade(static_cast<int>(half * 3 + 2));
      column[half * 2] |= top[k - 1];
      column[half * 2] |= middle[k + 3];
      column[half * 2 + 1] |= middle[k + 7];
      column[half * 2 + 1] |= bottom[k + 11];
    }
    column[3] &= kLastByteMask;
  }
  return c;
}

namespace {

// Sends bytes until the printer reports a failure.
class DumpPrinter {
 public:
  explicit DumpPrinter(PrinterBios& printer) : printer_(printer) {}
  bool send(uint8_t byte) {
    status_ = printer_.print_character(byte);
    return !printer_failed(status_);
  }
  bool send_all(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes)
      if (!send(byte)) return false;
    return true;
  }
  bool send_all(std::string_view bytes) {
    for (const char byte : bytes)
      if (!send(static_cast<uint8_t>(byte))) return false;
    return true;
  }
  uint8_t status() const { return status_; }

 private:
  PrinterBios& printer_;
  uint8_t status_ = printer_status::kReady;
};

bool send_band(const DumpLayout& layout, const VideoBios& video, int band_row,
               DumpPrinter& out) {
  if (!out.send_all(kBandStart)) return false;
  for (int x = 0; x < layout.screen_width; ++x) {
    std::array<int, kBandRows> colours{};
    for (int r = 0; r < kBandRows; ++r)
      colours[static_cast<size_t>(r)] = video.read_dot(x, band_row + r);
    if (layout.four_colour) {
      const ColumnBuffer bytes = four_colour_column(colours);
      if (!out.send_all(std::span<const uint8_t>(bytes))) return false;
    } else {
      const std::array<uint8_t, 8> bytes = two_colour_column(colours);
      if (!out.send_all(std::span<const uint8_t>(bytes))) return false;
    }
  }
  return out.send_all(kBandEnd);
}

}  // namespace

uint8_t dump_screen(const DumpLayout& layout, const VideoBios& video, PrinterBios& printer) {
  DumpPrinter out(printer);
  if (!out.send_all(kDumpStart)) return out.status();
  for (int band_row = 0; band_row < kScreenRows; band_row += kBandRows)
    if (!send_band(layout, video, band_row, out)) return out.status();
  out.send_all(kDumpEnd);
  return out.status();
}

}  // namespace zenqaro::grdump
