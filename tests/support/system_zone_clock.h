// The time-zone database read another way, for the tests of the place's zones: the C library's
// reading of it, through `TZ=ZONE date` run in a child process for a list of moments. The test
// process's own TZ is never set.
#pragma once

#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zenqaro::testing {

struct SystemClockReading {
  int32_t offset = 0;  // seconds east of Greenwich
  std::string local;   // the clocks' reading: "1990-09-02 14:45:00"
};

inline int32_t offset_seconds(const std::string& text) {  // "-04:56:02"
  if (text.size() != 9 || (text[0] != '+' && text[0] != '-'))
    throw std::runtime_error("date wrote the offset \"" + text + "\"");
  const int32_t seconds = std::stoi(text.substr(1, 2)) * 3600 + std::stoi(text.substr(4, 2)) * 60 +
                          std::stoi(text.substr(7, 2));
  return text[0] == '-' ? -seconds : seconds;
}

// The offset and the local clock reading of `zone` at each moment (seconds from 1970 UTC).
inline std::vector<SystemClockReading> read_with_date(const std::string& zone,
                                                      const std::vector<int64_t>& moments) {
  TempDir dir;
  const std::string list = dir.file("moments");
  {
    std::ofstream out(list);
    for (int64_t m : moments) out << "@" << m << "\n";
  }
  const std::string command =
      "TZ='" + zone + "' date -f '" + list + "' '+%::z %Y-%m-%d %H:%M:%S'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run date");
  std::vector<SystemClockReading> readings;
  char line[128];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text(line);
    if (text.size() < 29) throw std::runtime_error("date wrote \"" + text + "\"");
    readings.push_back({offset_seconds(text.substr(0, 9)), text.substr(10, 19)});
  }
  if (pclose(pipe) != 0 || readings.size() != moments.size())
    throw std::runtime_error("date failed for " + zone);
  return readings;
}

}  // namespace zenqaro::testing
