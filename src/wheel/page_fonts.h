// The chart page's type: DejaVu Sans (Debian's fonts-dejavu-core), found through fontconfig and
// set with pango. It carries, in one design, the letters and digits, the degree and minute
// marks, and the astrological symbols the page needs: the planets, the Moon, the nodes, the
// signs, the conjunction, opposition, square and trine, the retrograde sign and the Part of
// Fortune's circled cross (no sextile star: that one is drawn). The page asks for that face
// alone, through a fontconfig configuration that holds only its two files (book and bold), so
// that no other font on the system can stand in for a symbol (an emoji font for the signs,
// say) and the page looks the same on every machine, in its PDF and in its SVG.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace zenqaro {

// What a piece of text on the page is, and so its size and weight.
enum class TextRole {
  kTitle,        // the question
  kHeader,       // the chart's data under it
  kCuspLabel,    // a cusp's degree, sign and minutes outside the wheel
  kHouseNumber,  // the house numbers in the inner ring
  kPointGlyph,   // a point's symbol in its house
  kPointLabel,   // its degree, sign, minutes and retrograde mark
  kGridGlyph,    // a point's symbol, and an aspect's, in the aspect grid
  kGridSmall,    // the orb under an aspect's symbol in the grid; the grid's key
};

// The ink of a text as set: its rectangle relative to the text's top left corner, in points,
// and the height of its lines (for setting one line under another).
struct TextInk {
  double x = 0, y = 0, width = 0, height = 0;
  double line_height = 0;
};

class PageFonts {
 public:
  // Finds DejaVu Sans and DejaVu Sans Bold through the system's fontconfig; a missing face is
  // IoError 53 naming the package that brings it.
  PageFonts();
  ~PageFonts();
  PageFonts(const PageFonts&) = delete;
  PageFonts& operator=(const PageFonts&) = delete;

  // The text (UTF-8) set in the role's face at `scale` times its size; `wrap_width` above 0
  // breaks it into lines at most that wide, at most two (the second ends with an ellipsis when
  // the text goes on). The layout is kept, so that measuring and drawing set it once.
  PangoLayout* layout(TextRole role, double scale, const std::string& text, double wrap_width = 0);
  TextInk ink(TextRole role, double scale, const std::string& text, double wrap_width = 0);
  // The size of a role in points.
  static double size_of(TextRole role);

 private:
  FcConfig* config_ = nullptr;
  PangoFontMap* font_map_ = nullptr;
  PangoContext* context_ = nullptr;
  using Key = std::tuple<TextRole, double, std::string, double>;
  std::map<Key, PangoLayout*> layouts_;
};

}  // namespace zenqaro
