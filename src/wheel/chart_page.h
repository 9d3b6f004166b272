// The chart as one vector page, beside the screens and the dot-matrix prints: the chart's data,
// the wheel and an aspect grid on one portrait sheet (page_layout.h), written by cairo as a PDF
// (the fonts embedded) or as an SVG (self-contained: every glyph a path, a white or black sheet
// painted under everything, so that any viewer shows the same page). Black on white unless the
// style asks for colour: then the screen's palette on the screen's black.
#pragma once

#include <optional>
#include <string>

#include "control/chart_state.h"
#include "wheel/page_paper.h"

namespace zenqaro {

struct PageStyle {
  bool colour = false;             // the screen's palette on black; false: black on white
  std::optional<PagePaper> paper;  // nothing: the system's paper (libpaper)
  std::string place_name;          // UTF-8; empty: the chart's longitude and latitude stand there
};

enum class PageFormat { kPdf, kSvg };

// The page's bytes. A failure (no DejaVu Sans, cairo unable to write) throws IoError.
std::string chart_page_bytes(const ChartState& chart, PageFormat format, const PageStyle& style);

// The format a file name asks for by its extension, .pdf or .svg in any letter case; nothing
// for any other name.
std::optional<PageFormat> page_format_of(const std::string& path);

// Writes the page as the file `path`, a PDF or an SVG by its extension. The file is created
// new: an existing file of the name is never touched. Throws IoError with the nearest code:
// 64 (kInvalidFileName) for a name that ends neither in .pdf nor in .svg, 58 (kFileAlreadyExists)
// for an existing file, 53/76 for a missing folder, 70 for one that may not be written, 61 for
// a full disk, 53 when the font is missing; the message says what failed, naming the file. A
// file that could not be written whole is removed again.
void write_chart_page(const ChartState& chart, const std::string& path, const PageStyle& style);

}  // namespace zenqaro
