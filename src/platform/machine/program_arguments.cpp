/*
 * Settles the command line from its first argument alone, giving an exit status, or nothing when
 * the program is to run.
 */
#include "platform/machine/program_arguments.h"

#include <iostream>

#include "platform/machine/version.h"

namespace zenqaro {

std::optional<int> answer_standard_arguments(int argc, char** argv, std::string_view program,
                                             std::string_view usage) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help") {
    std::cout << usage;
    return 0;
  }
  if (argument == "--version") {
    std::cout << program << " " << kVersion << "\n";
    return 0;
  }
  // An empty argument is refused here too, since only the argument count means "none given".
  std::cerr << program << ": takes no arguments (see " << program << " --help)\n";
  return 2;
}

}  // namespace zenqaro
