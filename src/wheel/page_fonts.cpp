#include "wheel/page_fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cairo.h>

#include <algorithm>
#include <string>

#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

// The file of DejaVu Sans in the given weight as the system's fontconfig knows it; nothing when
// the system would only give another family in its stead.
std::string dejavu_file(int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* family = nullptr;
  FcChar8* path = nullptr;
  int found_weight = 0;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(family)) == kFamily &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &found_weight) == FcResultMatch &&
      found_weight == weight && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

double PageFonts::size_of(TextRole role) {
  switch (role) {
    case TextRole::kTitle: return 15;
    case TextRole::kHeader: return 9.5;
    case TextRole::kCuspLabel: return 9;
    case TextRole::kHouseNumber: return 7.5;
    case TextRole::kPointGlyph: return 13;
    case TextRole::kPointLabel: return 8;
    case TextRole::kGridGlyph: return 9.5;
    case TextRole::kGridSmall: return 6;
  }
  return 8;
}

PageFonts::PageFonts() {
  if (!FcInit()) throw IoError(ErrorCode::kFileNotFound, "fontconfig cannot be started");
  const std::string book = dejavu_file(FC_WEIGHT_REGULAR);
  const std::string bold = dejavu_file(FC_WEIGHT_BOLD);
  if (book.empty() || bold.empty())
    throw IoError(ErrorCode::kFileNotFound,
                  "the chart page needs the font DejaVu Sans (Debian's fonts-dejavu-core)");
  config_ = FcConfigCreate();
  if (!config_ || !FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(book.c_str())) ||
      !FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(bold.c_str()))) {
    if (config_) FcConfigDestroy(config_);
    throw IoError(ErrorCode::kDeviceIoError, "cannot read the font files of DejaVu Sans");
  }
  font_map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map_), config_);
  context_ = pango_font_map_create_context(font_map_);
  // Outlines as designed: no hinting, metrics not rounded to whole pixels, so that the text
  // measured here is the text drawn at any scale, on the PDF and the SVG alike.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
  // Sizes in points, the page's own unit (pango would take 96 to the inch).
  pango_cairo_context_set_resolution(context_, 72);
}

PageFonts::~PageFonts() {
  for (auto& [key, layout] : layouts_) g_object_unref(layout);
  if (context_) g_object_unref(context_);
  if (font_map_) {
    // The font map gives its hold on the configuration back only when told to.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map_), nullptr);
    g_object_unref(font_map_);
  }
  if (config_) FcConfigDestroy(config_);
}

PangoLayout* PageFonts::layout(TextRole role, double scale, const std::string& text, double wrap_width) {
  const Key key{role, scale, text, wrap_width};
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  PangoLayout* layout = pango_layout_new(context_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFamily);
  pango_font_description_set_weight(font, role == TextRole::kTitle ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_size(font, static_cast<int>(size_of(role) * scale * PANGO_SCALE + 0.5));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (wrap_width > 0) {
    pango_layout_set_width(layout, static_cast<int>(wrap_width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_height(layout, -2);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  layouts_.emplace(key, layout);
  return layout;
}

TextInk PageFonts::ink(TextRole role, double scale, const std::string& text, double wrap_width) {
  PangoRectangle ink{}, logical{};
  PangoLayout* set = layout(role, scale, text, wrap_width);
  pango_layout_get_extents(set, &ink, &logical);
  const int lines = std::max(1, pango_layout_get_line_count(set));
  return {static_cast<double>(ink.x) / PANGO_SCALE, static_cast<double>(ink.y) / PANGO_SCALE,
          static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE / lines};
}

}  // namespace zenqaro

// For the leak checker of the sanitizer builds: fontconfig (2.14) loses some hundred bytes while
// it parses the system's configuration, once a process (pango's font map has it loaded in any
// case). Those are the library's own; the checker is told to leave what it lost there alone.
// Weak, so that a program holding both the chart page and prnview's output has one of them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Quietly: a program's error output is its messages alone.
extern "C" __attribute__((weak)) const char* __lsan_default_options() { return "print_suppressions=0"; }
