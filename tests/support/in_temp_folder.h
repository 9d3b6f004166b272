// A test that runs in a temporary folder of its own, the current folder while it runs: the
// program under test reads and writes its files there. Unless the test asks for none, the
// folder holds an options file of one line, so that the program starts without the options
// file's message.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zenqaro::testing {

class InTempFolder : public ::testing::Test {
 protected:
  explicit InTempFolder(bool with_options_file = true) : with_options_file_(with_options_file) {}
  void SetUp() override {
    here_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    if (with_options_file_) write_file("OPTIONS.FIL", "0\r\n");
  }
  void TearDown() override { std::filesystem::current_path(here_); }
  TempDir dir_;
  std::filesystem::path here_;

 private:
  bool with_options_file_;
};

}  // namespace zenqaro::testing
