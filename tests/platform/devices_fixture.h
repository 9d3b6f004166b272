// What the device tests share: real files in a temporary folder, and the message table's code
// of the IoError an action throws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/machine/errors.h"
#include "support/error_code_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {

class PlatformDevices : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.file(name); }
  std::string folder() const { return dir_.path().string(); }
  static std::string read(const std::string& p) { return testing::read_file(p); }
  static void write(const std::string& p, const std::string& bytes) { testing::write_file(p, bytes); }
  // Nothing when the action throws nothing.
  static std::optional<ErrorCode> code_of(const std::function<void()>& action) {
    try {
      action();
    } catch (const IoError& e) {
      return e.code();
    }
    return std::nullopt;
  }

  testing::TempDir dir_;
};

}  // namespace zenqaro
