// The arguments of a program that takes none: --help and --version only.
#pragma once

#include <optional>
#include <string_view>

namespace zenqaro {

// With no argument: nothing, the program runs. --help writes `usage` and --version the name and
// version on standard output (status 0); any other argument is refused on standard error
// (status 2). Returns the status to end with.
std::optional<int> answer_standard_arguments(int argc, char** argv, std::string_view program,
                                             std::string_view usage);

}  // namespace zenqaro
