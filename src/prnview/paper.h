// The sheet the pages are written on: US letter or A4. The printer's page (8.5 by 11 inches of
// continuous paper, its 8-inch line of 80 columns) keeps its own scale and is centred on the
// sheet, so that a report prints at 10 characters per inch on either. The sheet is chosen by
// name or, by default, from the system's paper setting (libpaper: $PAPERSIZE, $PAPERCONF or
// /etc/papersize, as Debian's tools read it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "prnview/page.h"

namespace zenqaro::prnview {

struct Paper {
  std::string name;  // "letter" or "a4"
  int width = PaperGeometry::kWidth;    // in page pixels (1/360 inch)
  int height = PaperGeometry::kHeight;
  // Where the printer page's top left corner falls on the sheet; negative where the sheet is
  // narrower than the printer page (A4 loses a little of the quarter-inch side margins).
  int page_left() const { return (width - PaperGeometry::kWidth) / 2; }
  int page_top() const { return (height - PaperGeometry::kHeight) / 2; }
};

Paper letter_paper();
// 210 by 297 mm as PDF tools round it, 595 by 842 points: 2975 by 4210 pixels.
Paper a4_paper();
// "letter" or "a4", in any letter case; nothing for any other name.
std::optional<Paper> paper_named(std::string_view name);
// The system's paper when it is letter or A4; letter for any other setting, or none.
Paper system_paper();

}  // namespace zenqaro::prnview
