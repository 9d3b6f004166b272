// The charts of the whole-program tests as the dialog takes them, their options files, and the
// report files' bytes as the golden files hold them.
#pragma once

#include <cstdio>
#include <string>

namespace zenqaro::testing::report_charts {

// The chart of a question asked on 2 SEP 1990 at 2.45 P.M. Eastern Daylight Time in New York,
// Placidus houses, typed into the dialog and accepted with RETURN.
inline const std::string kNewYorkChart =
    "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";
// A southern chart east of Greenwich whose Greenwich time falls on the day before, Koch houses.
inline const std::string kSydneyChart =
    "Is the contract safe?\n15 jan 1995\n12.30\nA\n-10\n-151.13\n-33.52\nK\n\r";
// A northern chart above 55 degrees (no sunrise table), Regiomontanus houses, the true node.
inline const std::string kReykjavikChart =
    "Where is the ring?\n21 JUN 2003\n11.30\nP\n0\n21.56\n64.09\nR\n\r";

// Control bytes written visibly, so that golden files of printer streams read as text.
inline std::string visible_bytes(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\n";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02d>", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

inline std::string options_file(int option3, double option1 = 0) {
  const double defaults[] = {0, 8.5, 0, 8.5, 6.25, 3.5, 4, 3.75, 6, 5, 3, 3, 3, 64, 76};
  std::string file;
  for (int n = 1; n <= 3; ++n) {
    const double v = n == 3 ? option3 : n == 1 ? option1 : defaults[n - 1];
    file += std::to_string(v).substr(0, 7) + "  option " + std::to_string(n) + "\r\n";
  }
  return file;
}

// All thirty options at their defaults, but option 30.
inline std::string options_file_with_perfection(int option30) {
  const double values[] = {0,  8.5, 0,  8.5, 6.25, 3.5, 4,   3.75, 6,   5,   3,   3,  3,  64, 76,
                           65, 12,  18, 15,  77,   0,   5,   5,    -99, -99, -99, -99, 75, 0, 0};
  std::string file;
  for (int n = 1; n <= 30; ++n) {
    const double v = n == 30 ? option30 : values[n - 1];
    file += std::to_string(v).substr(0, 7) + "  option " + std::to_string(n) + "\r\n";
  }
  return file;
}

}  // namespace zenqaro::testing::report_charts
