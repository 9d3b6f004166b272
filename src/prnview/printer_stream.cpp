#include "prnview/printer_stream.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace zenqaro::prnview {

namespace {

constexpr std::uint8_t kEsc = 27;
// Vertical positions are kept in ticks, 6 to a pixel, so that small feeds add up exactly: 1/216
// inch is 10 ticks but 1 2/3 pixels.
constexpr long kSheetTicks = static_cast<long>(PaperGeometry::kHeight) * kTicksPerPixel;
constexpr long kTopTicks = static_cast<long>(PaperGeometry::kTopMargin) * kTicksPerPixel;
constexpr long kLastLineTicks =
    static_cast<long>(PaperGeometry::kHeight - PaperGeometry::kBottomMargin) * kTicksPerPixel;
// 90 + 2880 = pixel 2970; a character or dot column may end on it but not beyond.
constexpr int kRightLimit = PaperGeometry::kLeftMargin + PaperGeometry::kPrintableWidth;

constexpr long kSixthInch = kTicksPerInch / 6;
constexpr long kEpsonPinPitch = kTicksPerInch / 72;   // 30 ticks, 5 pixels
constexpr long kToshibaPinPitch = kTicksPerInch / 180;  // 12 ticks, 2 pixels

// Parameter bytes of the Epson commands that the viewer skips without printing anything.
constexpr int kVariable = -1;
// Indexed by command letter: a count of parameter bytes, kVariable where the length depends on the
// data, or -2, which makes skip_command mark the command as unknown. Letters that escape handles
// itself never reach the table.
constexpr std::array<int, 128> epson_parameter_counts() {
  std::array<int, 128> counts{};
  counts.fill(-2);  // not a command of the set
  for (char c : std::string_view("0124567<=>#@EFGHMOPTg89\x0e\x0f")) counts[static_cast<unsigned char>(c)] = 0;
  for (char c : std::string_view("3AJ-!NQRSUWlpkxtsjairq/%wIhm+\x19"))
    counts[static_cast<unsigned char>(c)] = 1;
  for (char c : std::string_view("?$\\ef")) counts[static_cast<unsigned char>(c)] = 2;
  counts[' '] = 1;
  counts[':'] = 3;
  for (char c : std::string_view("CDBb&(KLYZ*^")) counts[static_cast<unsigned char>(c)] = kVariable;
  return counts;
}
constexpr std::array<int, 128> kEpsonParameterCounts = epson_parameter_counts();

std::string command_name(std::uint8_t letter) {
  char text[16];
  // Space and control codes would be invisible in a note, so they appear as numbers, such as "ESC
  // 32".
  if (letter >= 33 && letter < 127) {
    std::snprintf(text, sizeof text, "ESC %c", static_cast<char>(letter));
  } else {
    std::snprintf(text, sizeof text, "ESC %u", static_cast<unsigned>(letter));
  }
  return text;
}

bool is_digit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

class PrintHead {
 public:
  PrintHead(std::span<const std::uint8_t> stream, const PsfFont& font, const PageSink& sink)
      : stream_(stream), font_(font), sink_(sink) {}

  RenderSummary run() {
    while (at_ < stream_.size() && !summary_.ended_inside_command) take_byte();
    // The last page often has no form feed after it, so any ink left is handed over here.
    if (page_.has_ink()) eject_page();
    return std::move(summary_);
  }

 private:
  // ---- reading the stream
  bool has(std::size_t n) const { return stream_.size() - at_ >= n; }
  // Does no bounds check: callers test has first.
  std::uint8_t next() { return stream_[at_++]; }
  // Takes n parameter bytes, or notes that the stream ended inside the command.
  std::optional<std::span<const std::uint8_t>> take(std::size_t n, std::size_t command_at) {
    // On a shortage at_ stays where it is; the flag set by ended_inside is what ends the run.
    if (!has(n)) {
      ended_inside(command_at);
      return std::nullopt;
    }
    auto bytes = stream_.subspan(at_, n);
    at_ += n;
    return bytes;
  }

  void take_byte() {
    const std::size_t byte_at = at_;
    const std::uint8_t byte = next();
    // Bytes from 128 up are printed as characters too, not taken as control codes.
    if (byte >= 32 && byte != 127) {
      print_character(byte);
      return;
    }
    switch (byte) {
      case 8: backspace(); break;
      case 9: horizontal_tab(); break;
      // Line feed and vertical tab move only the paper; x_ stays until a carriage return.
      case 10:
      case 11: line_feed(line_spacing_); break;
      case 12: form_feed(); break;
      case 13: x_ = PaperGeometry::kLeftMargin; break;
      case 15: condensed_ = true; break;
      case 18: condensed_ = false; break;
      case kEsc: escape(byte_at); break;
      default: break;  // bell, double width, clear buffer and the like change no dot
    }
  }

  // ---- notes
  void note(std::size_t offset, std::string text) {
    // Notes beyond the limit are dropped, while the counters in the summary go on counting.
    if (summary_.notes.size() < RenderSummary::kMaxNotes) {
      summary_.notes.push_back({offset, std::move(text)});
    }
  }
  void ended_inside(std::size_t command_at) {
    summary_.ended_inside_command = true;
    note(command_at, "the stream ends inside a command");
  }
  // Only the letter has been consumed, so any parameters the command has are then read as ordinary
  // data. The mark is a 24-pixel square from x = 30, left of the text, and being ink it makes an
  // otherwise blank page count as printed.
  void mark_unknown(std::size_t command_at, std::uint8_t letter) {
    ++summary_.unknown_commands;
    note(command_at, "unknown command " + command_name(letter) + ", marked in the margin");
    const int y = static_cast<int>(y_ / kTicksPerPixel);
    page_.fill(PaperGeometry::kLeftMargin / 3, y + 12, 24, 24);
  }
  void unprinted(std::size_t command_at, const std::string& what) {
    ++summary_.unprinted_commands;
    note(command_at, what + ": skipped, its dots are not drawn");
    const int y = static_cast<int>(y_ / kTicksPerPixel);
    page_.fill(PaperGeometry::kLeftMargin / 3, y + 12, 24, 24);
  }

  // ---- paper movement
  void line_feed(long ticks) {
    y_ += ticks;
    while (y_ >= kSheetTicks) {
      eject_page();
      y_ -= kSheetTicks;
    }
  }
  void form_feed() {
    eject_page();
    y_ = kTopTicks;
    x_ = PaperGeometry::kLeftMargin;
  }
  // A sheet the stream left without ink is not handed over: a form feed on fresh paper, or
  // two in a row, prints no blank sheet.
  void eject_page() {
    if (!page_.has_ink()) {
      page_ = PageBitmap();  // blanks printed on it are no text of the next sheet
      return;
    }
    ++summary_.pages;
    sink_(std::move(page_));
    page_ = PageBitmap();
  }
  // A line of `ticks` height that would cross the bottom margin goes to the next page's top.
  void make_room(long ticks) {
    if (y_ + ticks > kLastLineTicks) {
      eject_page();
      y_ = kTopTicks;
    }
  }

  // ---- text
  int character_width() const {
    if (condensed_) return kCondensedWidth;
    return elite_ ? kEliteWidth : kPicaWidth;
  }
  void print_character(std::uint8_t byte) {
    const int width = character_width();
    if (x_ + width > kRightLimit) {
      x_ = PaperGeometry::kLeftMargin;
      line_feed(line_spacing_);
    }
    make_room(static_cast<long>(kTextHeight) * kTicksPerPixel);
    draw_glyph(byte, x_, static_cast<int>(y_ / kTicksPerPixel), width);
    page_.add_character({byte, x_, static_cast<int>(y_ / kTicksPerPixel), width});
    x_ += width;
  }
  void draw_glyph(std::uint8_t byte, int x, int y, int width) {
    const int rows = font_.height();
    const int cols = font_.width();
    for (int row = 0; row < rows; ++row) {
      const int top = y + row * kTextHeight / rows;
      const int bottom = y + (row + 1) * kTextHeight / rows;
      int run_start = -1;
      for (int px = 0; px <= width; ++px) {
        const bool on = px < width && font_.dot(byte, px * cols / width, row);
        if (on && run_start < 0) run_start = px;
        if (!on && run_start >= 0) {
          page_.fill(x + run_start, top, px - run_start, bottom - top);
          run_start = -1;
        }
      }
    }
  }
  void backspace() { x_ = std::max(PaperGeometry::kLeftMargin, x_ - character_width()); }
  void horizontal_tab() {
    const int width = character_width();
    const int column = (x_ - PaperGeometry::kLeftMargin) / width;
    const int target = PaperGeometry::kLeftMargin + (column / 8 + 1) * 8 * width;
    if (target + width <= kRightLimit) x_ = target;
  }

  // ---- escape sequences
  void escape(std::size_t command_at) {
    if (!has(1)) return ended_inside(command_at);
    const std::uint8_t letter = next();
    switch (letter) {
      case '@': reset(); return;
      case 'M': elite_ = true; return;
      case 'P': elite_ = false; return;
      case 15: condensed_ = true; return;
      case '0': line_spacing_ = kTicksPerInch / 8; return;
      case '1': line_spacing_ = 7 * kEpsonPinPitch; return;
      case '2': line_spacing_ = kSixthInch; return;
      case '3':
        // In steps of 10 ticks: a parameter of 36 gives 360 ticks, 1/6 inch.
        if (auto n = take(1, command_at)) line_spacing_ = (*n)[0] * (kTicksPerInch / 216);
        return;
      case 'A':
        // The high bit is dropped; 12 gives 12 * 30 = 360 ticks.
        if (auto n = take(1, command_at)) line_spacing_ = ((*n)[0] & 0x7F) * kEpsonPinPitch;
        return;
      case 'J':
        // Feeds the paper at once and leaves both the line spacing and the column as they were.
        if (auto n = take(1, command_at)) line_feed((*n)[0] * (kTicksPerInch / 216));
        return;
      case 'L':
        // Both printers use ESC L, and two ASCII digits select the Toshiba meaning. As an Epson
        // column count two digits would be at least 0x3030 = 12336, over 100 inches at 120 per
        // inch, so real graphics are not mistaken for it. With fewer than two bytes left,
        // epson_graphics records the early end.
        if (has(2) && is_digit(stream_[at_]) && is_digit(stream_[at_ + 1])) {
          toshiba_line_spacing();
        } else {
          epson_graphics(command_at, 120);
        }
        return;
      case 'K': epson_graphics(command_at, 60); return;
      case 'Y': epson_graphics(command_at, 120); return;
      case 'Z': epson_graphics(command_at, 240); return;
      case '*': epson_graphics_with_density(command_at); return;
      case ';': toshiba_graphics(command_at); return;
      default: skip_command(command_at, letter); return;
    }
  }

  // The page and y_ are untouched, so a reset in the middle of a sheet neither ejects it nor moves
  // the paper.
  void reset() {
    elite_ = false;
    condensed_ = false;
    line_spacing_ = kSixthInch;
    x_ = PaperGeometry::kLeftMargin;
  }

  void toshiba_line_spacing() {
    const int n = (next() - '0') * 10 + (next() - '0');
    line_spacing_ = n * (kTicksPerInch / 48);
  }

  // Skips a command the viewer does not print, by the length the Epson set gives it.
  void skip_command(std::size_t command_at, std::uint8_t letter) {
    // The table covers letters below 128; higher ones are treated as unknown.
    const int count = letter < 128 ? kEpsonParameterCounts[letter] : -2;
    if (count >= 0) {
      take(static_cast<std::size_t>(count), command_at);
      return;
    }
    if (count == kVariable) {
      skip_variable_command(command_at, letter);
      return;
    }
    mark_unknown(command_at, letter);
  }

  void skip_variable_command(std::size_t command_at, std::uint8_t letter) {
    switch (letter) {
      case 'C': {  // page length in lines, or 0 then inches
        auto n = take(1, command_at);
        if (n && (*n)[0] == 0) take(1, command_at);
        return;
      }
      case 'D':  // horizontal tab stops up to NUL
        skip_to_nul(command_at, 33);
        return;
      case 'B':  // vertical tab stops up to NUL
        skip_to_nul(command_at, 17);
        return;
      case 'b':  // a vertical tab channel, then its stops up to NUL
        if (take(1, command_at)) skip_to_nul(command_at, 17);
        return;
      case '&': {  // user-defined characters: NUL, first, last, then 12 bytes each
        auto range = take(3, command_at);
        if (!range) return;
        const int first = (*range)[1];
        const int last = (*range)[2];
        // For 'A' to 'C' this skips 3 * 12 = 36 bytes; a reversed range has no data to skip.
        if (last >= first) take(static_cast<std::size_t>(last - first + 1) * 12, command_at);
        unprinted(command_at, "user-defined characters (ESC &)");
        return;
      }
      case '(': {  // extended command: a letter, a 16-bit length, that many bytes
        auto head = take(3, command_at);
        // The length comes low byte first: 44, 1 means 44 + 256 = 300 bytes.
        if (head) take(static_cast<std::size_t>((*head)[1] | (*head)[2] << 8), command_at);
        return;
      }
      case '^': {  // 9-pin graphics: density, count, two bytes a column
        auto head = take(3, command_at);
        if (!head) return;
        take(static_cast<std::size_t>((*head)[1] | (*head)[2] << 8) * 2, command_at);
        unprinted(command_at, "9-pin graphics (ESC ^)");
        return;
      }
      default: mark_unknown(command_at, letter); return;
    }
  }

  // The limit includes the NUL. If none turns up within it, reading goes on after those bytes, so
  // a missing terminator does not swallow the rest of the report.
  void skip_to_nul(std::size_t command_at, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!has(1)) return ended_inside(command_at);
      if (next() == 0) return;
    }
  }

  // ---- graphics
  void epson_graphics_with_density(std::size_t command_at) {
    auto head = take(3, command_at);
    if (!head) return;
    const std::uint8_t mode = (*head)[0];
    const std::size_t columns = static_cast<std::size_t>((*head)[1] | (*head)[2] << 8);
    // Indexed by the mode byte, in dots per inch.
    static constexpr std::array<int, 8> kDensities = {60, 120, 120, 240, 80, 72, 90, 144};
    if (mode < kDensities.size()) {
      print_epson_columns(command_at, columns, kDensities[mode]);
      return;
    }
    // 24-pin densities send three bytes a column; the 8-pin head cannot print them.
    const std::size_t bytes_per_column = mode >= 32 ? 3 : 1;
    // The data must be consumed even though it is not drawn, or it would print as text.
    take(columns * bytes_per_column, command_at);
    unprinted(command_at, "graphics density " + std::to_string(mode) + " (ESC *)");
  }

  void epson_graphics(std::size_t command_at, int dots_per_inch) {
    auto count = take(2, command_at);
    if (!count) return;
    print_epson_columns(command_at, static_cast<std::size_t>((*count)[0] | (*count)[1] << 8),
                        dots_per_inch);
  }

  // Draws one byte a column, its high bit on the top pin. Room for all 8 pins, 240 ticks, is made
  // first so that a band is not split between pages.
  void print_epson_columns(std::size_t command_at, std::size_t columns, int dots_per_inch) {
    make_room(8 * kEpsonPinPitch);
    const int start = x_;
    for (std::size_t column = 0; column < columns; ++column) {
      if (!has(1)) return ended_inside(command_at);
      const std::uint8_t dots = next();
      // Both edges are computed from start, not from the previous column, so rounding does not
      // build up: at 240 per inch the edges are 0, 1, 3, 4, 6 and the columns 1 and 2 pixels wide
      // by turns.
      const int left = start + static_cast<int>(column * PaperGeometry::kDotsPerInch /
                                                 static_cast<std::size_t>(dots_per_inch));
      const int right = start + static_cast<int>((column + 1) * PaperGeometry::kDotsPerInch /
                                                  static_cast<std::size_t>(dots_per_inch));
      x_ = right;
      // Bytes past the limit are still read, and x_ still advances, to keep the stream in step.
      if (right > kRightLimit) continue;  // the head does not print past the line's end
      for (int pin = 0; pin < 8; ++pin) {
        if ((dots & (0x80 >> pin)) == 0) continue;
        draw_dot(left, right - left, pin, kEpsonPinPitch);
      }
    }
  }

  void toshiba_graphics(std::size_t command_at) {
    if (!has(4)) return ended_inside(command_at);
    // The digits are only looked at here. If one is not a digit, at_ still points to them and they
    // are read again as ordinary data.
    const auto digits = stream_.subspan(at_, 4);
    if (!std::all_of(digits.begin(), digits.end(), is_digit)) {
      mark_unknown(command_at, ';');
      return;
    }
    at_ += 4;
    // The digits "0300" announce 300 columns, which take 1200 bytes.
    const std::size_t columns = static_cast<std::size_t>(
        (digits[0] - '0') * 1000 + (digits[1] - '0') * 100 + (digits[2] - '0') * 10 +
        (digits[3] - '0'));
    constexpr int kColumnWidth = PaperGeometry::kDotsPerInch / 180;
    make_room(24 * kToshibaPinPitch);
    for (std::size_t column = 0; column < columns; ++column) {
      if (!has(4)) {
        at_ = stream_.size();
        return ended_inside(command_at);
      }
      const int left = x_;
      x_ += kColumnWidth;
      // Four bytes carry the 24 pins from the top down, six in each with 0x20 uppermost: part 2,
      // bit 3 is pin 15. The two high bits are ignored. All four are read even past the right
      // limit.
      for (int part = 0; part < 4; ++part) {
        const std::uint8_t dots = next();
        if (left + kColumnWidth > kRightLimit) continue;
        for (int bit = 0; bit < 6; ++bit) {
          if ((dots & (0x20 >> bit)) == 0) continue;
          draw_toshiba_dot(left, part * 6 + bit);
        }
      }
    }
  }

  // A pin of the 24-pin head strikes a round dot about 0.22 mm across (1/115 inch), wider than
  // the 1/180-inch pitch of the pins and of the columns: neighbouring dots overlap, and dots
  // set in a checkerboard (as grdump prints a lit pixel) merge into solid black. On the page
  // the dot is a disc of 3.2 pixels around the centre of its 2-pixel cell: the cell and one
  // pixel beyond each of its sides.
  void draw_toshiba_dot(int left, int pin) {
    const int top = static_cast<int>((y_ + pin * kToshibaPinPitch) / kTicksPerPixel);
    // The two rectangles form a 4 by 4 square without its corners, 12 pixels; their overlap does
    // no harm because fill only sets ink.
    page_.fill(left, top - 1, 2, 4);
    page_.fill(left - 1, top, 4, 2);
  }

  void draw_dot(int left, int width, int pin, long pin_pitch) {
    // Both edges round down from ticks, so a 30-tick pitch gives 5 pixels wherever y_ falls: from
    // 550 the top pin covers rows 91 to 95 and the next starts at 96.
    const int top = static_cast<int>((y_ + pin * pin_pitch) / kTicksPerPixel);
    const int bottom = static_cast<int>((y_ + (pin + 1) * pin_pitch) / kTicksPerPixel);
    page_.fill(left, top, width, bottom - top);
  }

  std::span<const std::uint8_t> stream_;
  const PsfFont& font_;
  const PageSink& sink_;
  std::size_t at_ = 0;
  RenderSummary summary_;
  PageBitmap page_;
  int x_ = PaperGeometry::kLeftMargin;
  long y_ = kTopTicks;
  long line_spacing_ = kSixthInch;
  bool elite_ = false;
  bool condensed_ = false;
};

}  // namespace

RenderSummary render_printer_stream(std::span<const std::uint8_t> stream, const PsfFont& font,
                                    const PageSink& sink) {
  return PrintHead(stream, font, sink).run();
}

// Collects the pages in memory instead of passing them on one at a time; summary may be null when
// the caller does not want it.
std::vector<PageBitmap> render_pages(std::span<const std::uint8_t> stream, const PsfFont& font,
                                     RenderSummary* summary) {
  std::vector<PageBitmap> pages;
  RenderSummary result =
      render_printer_stream(stream, font, [&pages](PageBitmap&& page) {
        pages.push_back(std::move(page));
      });
  if (summary) *summary = std::move(result);
  return pages;
}

}  // namespace zenqaro::prnview
