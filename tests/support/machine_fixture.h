// A stand-in PC for tests: a TextScreen, keys from a string, a fixed clock, and a temporary
// folder that is removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/display/stream_front_end.h"
#include "platform/machine/machine.h"

namespace zenqaro::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zenqaro-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct TestMachine {
  explicit TestMachine(const std::string& keys_text, PlatformSettings settings = {})
      : input(keys_text),
        front_end(input, nullptr),
        keys(screen, front_end),
        clock(TimeOfDay{10, 30, 0}),
        machine{screen, keys, front_end, clock, std::move(settings)} {}
  std::istringstream input;
  TextScreen screen;
  StreamFrontEnd front_end;
  Keyboard keys;
  FixedClock clock;
  Machine machine;
};

// Rows of the screen that contain `text`, from 1; 0 when none does.
inline int row_with(const TextScreen& screen, const std::string& text) {
  for (int r = 1; r <= TextScreen::kRows; ++r)
    if (screen.row_text(r).find(text) != std::string::npos) return r;
  return 0;
}

}  // namespace zenqaro::testing
