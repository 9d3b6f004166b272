/*
 * Turns a paper name, given or the system's, into one of two fixed sheet sizes through one lookup.
 */
#include "wheel/page_paper.h"

#include "platform/devices/system_paper.h"
#include "platform/machine/ascii_case.h"

namespace zenqaro {

// Unrounded, about 595.28 by 841.89 points.
PagePaper a4_page_paper() { return {"a4", 210 / 25.4 * 72, 297 / 25.4 * 72}; }

PagePaper letter_page_paper() { return {"letter", 612, 792}; }

std::optional<PagePaper> page_paper_named(std::string_view name) {
  const std::string lower = lower_case(name);
  if (lower == "a4") return a4_page_paper();
  if (lower == "letter") return letter_page_paper();
  return std::nullopt;
}

PagePaper system_page_paper() {
  const std::optional<std::string> name = system_paper_name();
  // A missing name and an unknown one such as "a5" both arrive as nullopt, hence letter.
  return (name ? page_paper_named(*name) : std::nullopt).value_or(letter_page_paper());
}

}  // namespace zenqaro
