// The printer: turns a captured printer stream (what Zenqaro and grdump send to LPT1) into
// pages of dots, as an Epson-compatible 8-pin printer or a Toshiba 1351 would print them.
//
// Text is printed in 10 characters per inch, 12 after ESC M, about 17 while condensed (byte 15
// until byte 18), with CR, LF, FF, BS, HT, ESC @, the line-spacing commands ESC 0, 1, 2, 3, A
// and J, and an automatic line end where the next character would pass the paper's 8-inch line.
// Epson bit images (ESC K 60, ESC L and ESC Y 120, ESC Z 240, ESC * m dots per inch) print 8
// dots a column, bit 7 on top, the pins 1/72 inch apart; densities that do not divide 360
// (240, 80, 144 per inch) get columns of alternating whole-pixel widths. Toshiba 1351 graphics (ESC ; and four
// digits, then four bytes a column of six dots each, bit 5 on top, 1/180 inch) print 24 dots a
// column, each a round dot wider than the pitch, so that neighbouring dots overlap as they do on
// paper; its ESC L with two digits sets the line spacing in 48ths of an inch. A sheet the stream
// leaves without ink is never handed over.
//
// ESC L means both the Epson 120-dot graphics and the Toshiba line spacing: ESC L followed by
// two ASCII digits is taken as the Toshiba command. As Epson graphics those two bytes would
// announce at least 12 288 columns (over 100 inches at 120 dots per inch), which no carriage
// holds; every real Epson count fits below that.
//
// Any other command of the Epson set is skipped by its length. A command that neither printer
// defines is skipped as the escape byte and its letter, and marked by a small square in the left
// margin of its line; so are the commands whose dots an 8-pin head cannot print (24-pin
// graphics densities, ESC ^, user-defined characters), after skipping their data. A stream that
// ends inside a command ends the page cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/psf_font.h"
#include "platform/machine/settings.h"
#include "prnview/page.h"

namespace zenqaro::prnview {

// Vertical positions are kept in 1/2160 inch, which holds every line spacing exactly (1/72,
// 1/48, 1/180 and 1/216 inch); six of them make one page pixel.
inline constexpr int kTicksPerPixel = 6;
inline constexpr int kTicksPerInch = PaperGeometry::kDotsPerInch * kTicksPerPixel;

// The console font the characters are printed in unless another is asked for; each character
// is the font's glyph for its code page 437 byte, scaled to the pitch.
inline const std::string kDefaultFontPath = std::string(kSystemFontFolder) + "/Lat15-VGA16.psf.gz";

// Character widths in page pixels.
inline constexpr int kPicaWidth = 36;       // 10 per inch
inline constexpr int kEliteWidth = 30;      // 12 per inch
inline constexpr int kCondensedWidth = 21;  // 17.1 per inch: 137 on the 8-inch line
// A text line is the font's rows, 3 pixels each for a 16-row font: about 1/7 inch.
inline constexpr int kTextHeight = 48;

// Something in the stream the viewer could not print as it stands.
struct StreamNote {
  std::size_t offset = 0;  // of the escape byte
  std::string text;
};

struct RenderSummary {
  int pages = 0;
  long unknown_commands = 0;      // not defined by either printer; marked in the margin
  long unprinted_commands = 0;    // known and skipped, dots not drawn; marked in the margin
  bool ended_inside_command = false;
  std::vector<StreamNote> notes;  // the first kMaxNotes of the above
  static constexpr std::size_t kMaxNotes = 64;
};

// Receives each finished page in order; the renderer keeps no page after handing it over.
using PageSink = std::function<void(PageBitmap&&)>;

// Renders the whole stream, handing over the pages that carry ink as they are ejected (by FF,
// or when the paper runs past the sheet), and the last page.
RenderSummary render_printer_stream(std::span<const std::uint8_t> stream, const PsfFont& font,
                                    const PageSink& sink);

// The same, with all pages kept in memory.
std::vector<PageBitmap> render_pages(std::span<const std::uint8_t> stream, const PsfFont& font,
                                     RenderSummary* summary = nullptr);

}  // namespace zenqaro::prnview
