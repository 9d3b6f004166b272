// The sheet the chart page is laid out on: A4 or US letter, by name or, by default, the
// system's paper as libpaper gives it ($PAPERSIZE, $PAPERCONF or /etc/papersize, as Debian's
// tools read it; any other setting than A4 gives letter, as prnview's pages do).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenqaro {

struct PagePaper {
  std::string name;  // "a4" or "letter"
  double width = 0;  // in PDF points (1/72 inch)
  double height = 0;
};

PagePaper a4_page_paper();      // 210 by 297 mm
PagePaper letter_page_paper();  // 8.5 by 11 inches
// "a4" or "letter", in any letter case; nothing for any other name.
std::optional<PagePaper> page_paper_named(std::string_view name);
PagePaper system_page_paper();

}  // namespace zenqaro
