// The system's paper setting, as Debian's tools read it (libpaper: $PAPERSIZE, $PAPERCONF or
// /etc/papersize), for the sheets that pages are laid out on.
#pragma once

#include <optional>
#include <string>

namespace zenqaro {

// The paper's name in lower case ("a4", "letter", "legal", ...); nothing when none is set.
std::optional<std::string> system_paper_name();

}  // namespace zenqaro
