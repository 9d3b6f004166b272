// What the graphics tests share: a temporary folder and the three screens by name.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/display/screen_naming.h"
#include "platform/graphics/graphics_screen.h"

namespace zenqaro::graphics_testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zenqaro-graphics-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The naming the program gives its chartwheel, for the front ends' tests.
inline ScreenNaming wheel_naming() {
  return {"Chartwheel", "wheel", "press a key", "type the question, then RETURN"};
}

// A screen with the chartwheel's centre on it.
struct ScreenCase {
  const char* name;
  GraphicsMode mode;
  int centre_x, centre_y;
};
inline void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

inline const ScreenCase kScreens[] = {
    {"Colour640x350", GraphicsMode::kColour640x350, 319, 174},
    {"Mono720x348", GraphicsMode::kMono720x348, 359, 174},
    {"TwoColour640x200", GraphicsMode::kTwoColour640x200, 319, 99},
};

template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace zenqaro::graphics_testing
