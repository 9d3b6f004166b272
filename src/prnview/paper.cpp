/*
 * Turns a paper name, typed or set on the system, into a sheet size in 1/360-inch pixels.
 */
#include "prnview/paper.h"

#include "platform/devices/system_paper.h"
#include "platform/machine/ascii_case.h"

namespace zenqaro::prnview {

Paper letter_paper() { return Paper{"letter", PaperGeometry::kWidth, PaperGeometry::kHeight}; }

Paper a4_paper() { return Paper{"a4", 2975, 4210}; }

std::optional<Paper> paper_named(std::string_view name) {
  const std::string lower = lower_case(name);
  if (lower == "letter") return letter_paper();
  if (lower == "a4") return a4_paper();
  return std::nullopt;
}

Paper system_paper() {
  const std::optional<std::string> name = system_paper_name();
  // A setting such as "legal" and a missing one both end as nullopt, so value_or supplies letter.
  return (name ? paper_named(*name) : std::nullopt).value_or(letter_paper());
}

}  // namespace zenqaro::prnview
