/*
 * Asks libpaper for the paper's name and returns a lower-case copy.
 */
#include "platform/devices/system_paper.h"

#include <paper.h>

#include <cstdlib>

#include "platform/machine/ascii_case.h"

namespace zenqaro {

std::optional<std::string> system_paper_name() {
  ::paperinit();
  char* name = ::systempapername();
  std::optional<std::string> paper;
  if (name != nullptr) paper = lower_case(name);
  // The name is already copied; freeing null does nothing.
  std::free(name);
  ::paperdone();
  return paper;
}

}  // namespace zenqaro
