/*
 * Turns a chart into a PDF or SVG page and writes it to a file. The extension selects the format,
 * the layout step fixes where everything stands, and cairo then draws that layout onto a surface
 * whose output is streamed into a string. The same fonts object serves both layout and drawing.
 * Cairo reports failures through the status of its context and surface rather than by throwing, so
 * both are checked once the drawing is finished, and the file is written only from a complete set
 * of bytes.
 */
#include "wheel/chart_page.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

#include "control/basic_math.h"
#include "platform/devices/files.h"
#include "platform/graphics/png_writer.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/colours.h"
#include "platform/machine/cp437.h"
#include "platform/machine/errors.h"
#include "wheel/page_fonts.h"
#include "wheel/page_layout.h"

namespace zenqaro {

namespace {

struct Ink {
  double red, green, blue;
};

// The screen's colour on the colour page; black on the black-and-white page.
Ink ink_of(int colour, bool colour_page) {
  if (!colour_page) return {0, 0, 0};
  // Keeps the low four bits, so a colour number with higher attribute bits still lands in the
  // 16-entry palette: 18 becomes 2.
  const PaletteColour c = standard_palette()[static_cast<size_t>(colour & 15)];
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

void set_ink(cairo_t* cr, int colour, bool colour_page) {
  const Ink ink = ink_of(colour, colour_page);
  cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
}

// The dash pattern stays in the cairo context until it is replaced, so the solid case must clear
// it or a circle or line drawn after a dashed one would be dashed too.
void set_line_style(cairo_t* cr, double width, LineStyle style) {
  cairo_set_line_width(cr, width);
  if (style == LineStyle::kDashed) {
    static constexpr double kDash[] = {2.4, 1.6};
    cairo_set_dash(cr, kDash, 2, 0);
  } else if (style == LineStyle::kDotted) {
    static constexpr double kDot[] = {0.7, 1.3};
    cairo_set_dash(cr, kDot, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// The sextile's star: a vertical stroke and two at 30 degrees to the horizontal, through the
// middle of a square of side `size`.
void draw_sextile_star(cairo_t* cr, double size) {
  cairo_set_line_width(cr, size * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double r = size / 2;
  for (double a : {90.0, 30.0, 150.0}) {
    // Page y grows downwards, hence the opposite signs of dy. With size 10 the 30 degree stroke
    // runs from about (-4.33, 2.5) to (4.33, -2.5).
    const double dx = r * std::cos(a * PI / 180), dy = r * std::sin(a * PI / 180);
    cairo_move_to(cr, -dx, dy);
    cairo_line_to(cr, dx, -dy);
  }
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Moves the origin to the item's centre and turns the axes there, so both kinds of item are drawn
// around (0, 0). The save and restore pair keeps the shift, rotation and ink from reaching the
// next item.
void draw_item(cairo_t* cr, const PageItem& item, PageFonts& fonts, bool colour_page) {
  cairo_save(cr);
  cairo_translate(cr, item.x, item.y);
  cairo_rotate(cr, item.angle);
  set_ink(cr, item.colour, colour_page);
  if (item.sextile_star) {
    draw_sextile_star(cr, item.ink.width);
  } else {
    PangoLayout* layout = fonts.layout(item.role, item.scale, item.text, item.wrap_width);
    // Centres the visible ink, not the text's logical box, on the origin. With ink.x 1 and width 6
    // the layout starts at -4, so the ink spans -3 to 3 and the rotation turns it about its own
    // middle.
    cairo_move_to(cr, -(item.ink.x + item.ink.width / 2), -(item.ink.y + item.ink.height / 2));
    pango_cairo_show_layout(cr, layout);
  }
  cairo_restore(cr);
}

void draw_page(cairo_t* cr, const ChartPageLayout& page, PageFonts& fonts, bool colour_page) {
  // The sheet itself, painted: a viewer that shows an unpainted SVG on black shows this page
  // as it prints all the same.
  if (colour_page)
    cairo_set_source_rgb(cr, 0, 0, 0);
  else
    cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, page.width, page.height);
  cairo_fill(cr);

  // Drawing order decides what covers what: circles, arcs and lines come first, then the dots, and
  // the text and symbols last, on top of them.
  for (const PageCircle& c : page.circles) {
    set_ink(cr, c.colour, colour_page);
    set_line_style(cr, c.width, LineStyle::kSolid);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.cx, c.cy, c.r, 0, 2 * PI);
    cairo_stroke(cr);
  }
  for (const PageArc& a : page.arcs) {
    set_ink(cr, a.colour, colour_page);
    set_line_style(cr, a.width, LineStyle::kSolid);
    // The wheel's angles run counter-clockwise on the page, cairo's clockwise.
    cairo_new_sub_path(cr);
    // Negating the angles mirrors the direction, so the ends are swapped as well: an arc from 0 to
    // 30 is passed as -30 to 0. Unswapped, cairo would draw the remaining 330 degrees instead.
    cairo_arc(cr, a.cx, a.cy, a.r, -a.a1 * PI / 180, -a.a0 * PI / 180);
    cairo_stroke(cr);
  }
  for (const PageLine& l : page.lines) {
    set_ink(cr, l.colour, colour_page);
    set_line_style(cr, l.width, l.style);
    cairo_move_to(cr, l.x0, l.y0);
    cairo_line_to(cr, l.x1, l.y1);
    cairo_stroke(cr);
  }
  set_line_style(cr, 1, LineStyle::kSolid);
  for (const PageDot& d : page.dots) {
    set_ink(cr, d.colour, colour_page);
    cairo_new_sub_path(cr);
    cairo_arc(cr, d.x, d.y, d.r, 0, 2 * PI);
    cairo_fill(cr);
  }
  for (const PageItem& item : page.items) draw_item(cr, item, fonts, colour_page);
}

// Cairo calls this with each piece of output. An exception must not pass through cairo's C code,
// so running out of memory is returned as a status, which chart_page_bytes later turns into an
// IoError.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The surface keeps the address of out and appends to it until it is finished, so the string must
// stay in place and outlive the surface. The paper size is in points for both formats.
SurfacePtr page_surface(PageFormat format, const PagePaper& paper, std::string& out, const ChartState& chart) {
  if (format == PageFormat::kPdf) {
    SurfacePtr s(cairo_pdf_surface_create_for_stream(append_bytes, &out, paper.width, paper.height),
                 cairo_surface_destroy);
    // The question is held in code page 437, while cairo expects UTF-8 metadata. An empty question
    // gives the title Chart.
    const std::string question = utf8_of_cp437(chart.question_text);
    cairo_pdf_surface_set_metadata(s.get(), CAIRO_PDF_METADATA_TITLE,
                                   question.empty() ? "Chart" : question.c_str());
    cairo_pdf_surface_set_metadata(s.get(), CAIRO_PDF_METADATA_CREATOR, "Zenqaro");
    return s;
  }
  SurfacePtr s(cairo_svg_surface_create_for_stream(append_bytes, &out, paper.width, paper.height),
               cairo_surface_destroy);
  cairo_svg_surface_set_document_unit(s.get(), CAIRO_SVG_UNIT_PT);
  return s;
}

}  // namespace

std::string chart_page_bytes(const ChartState& chart, PageFormat format, const PageStyle& style) {
  const PagePaper paper = style.paper.value_or(system_page_paper());
  PageFonts fonts;
  const ChartPageLayout page = lay_out_chart_page(chart, paper, PageText{style.place_name}, fonts);
  std::string out;
  SurfacePtr surface = page_surface(format, paper, out, chart);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw IoError(ErrorCode::kOutOfStringSpace, "cannot start the chart page");
  cairo_t* cr = cairo_create(surface.get());
  draw_page(cr, page, fonts, style.colour);
  cairo_show_page(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing makes cairo write what it still holds, so out is complete only after this call, and
  // write errors may show up only now. The status is therefore read afterwards, and before out is
  // returned.
  cairo_surface_finish(surface.get());
  const cairo_status_t written = cairo_surface_status(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
    // The drawing error takes precedence when both statuses report one.
    const cairo_status_t failed = drawn != CAIRO_STATUS_SUCCESS ? drawn : written;
    throw IoError(failed == CAIRO_STATUS_NO_MEMORY ? ErrorCode::kOutOfStringSpace : ErrorCode::kDeviceIoError,
                  std::string("cannot draw the chart page: ") + cairo_status_to_string(failed));
  }
  return out;
}

std::optional<PageFormat> page_format_of(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: in run.1/chart the dot is at 3 and the slash
  // at 5, so the name has no extension. In run.1/chart.PDF the last dot follows the slash, and the
  // lower-cased extension selects PDF.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = lower_case(path.substr(dot));
  if (extension == ".pdf") return PageFormat::kPdf;
  if (extension == ".svg") return PageFormat::kSvg;
  return std::nullopt;
}

void write_chart_page(const ChartState& chart, const std::string& path, const PageStyle& style) {
  const std::optional<PageFormat> format = page_format_of(path);
  if (!format)
    throw IoError(ErrorCode::kInvalidFileName, "the chart page is written as FILE.pdf or FILE.svg, not " + path);
  // The page is drawn before the file is made, so that a page that cannot be drawn leaves no file.
  write_new_file(path, chart_page_bytes(chart, *format, style));
}

}  // namespace zenqaro
