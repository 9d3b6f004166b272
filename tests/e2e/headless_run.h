// The real program run headless by the shell in a folder of its own: its answers from a file,
// its screens and its error output kept, and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zenqaro::testing {

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ProgramRun {
  int status = -1;  // the exit status; -1 when a signal ended it
  std::string screens, errors;
};

// `arguments` and `environment` are given to the shell as they stand (quote names with blanks).
inline ProgramRun run_zenqaro(const TempDir& dir, const std::string& arguments, const std::string& answers,
                              const std::string& environment = "") {
  write_file(dir.file("answers.txt"), answers);
  const std::string command = "cd '" + dir.path().string() + "' && ZENQARO_CLOCK=14:45:00 " + environment +
                              " " + std::string(ZENQARO_BINARY) + " " + arguments +
                              " < answers.txt > screens.txt 2> errors.txt";
  const int status = std::system(command.c_str());
  ProgramRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.screens = read_file(dir.file("screens.txt"));
  r.errors = read_file(dir.file("errors.txt"));
  return r;
}

}  // namespace zenqaro::testing
