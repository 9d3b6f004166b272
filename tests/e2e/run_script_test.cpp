// scripts/run.sh, run from another folder: it builds in the checkout and starts the program in
// the folder it was called from, with the arguments it was given. The checkout is a stand-in
// whose set-up, cmake and program only say where they ran.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace zenqaro {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const fs::path kRunScript = fs::path(ZENQARO_GOLDEN_DIR).parent_path().parent_path().parent_path() / "scripts" / "run.sh";

void write_script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  write_file(path.string(), "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

TEST(RunScript, StartsTheProgramInTheCallersFolder) {
  TempDir checkout, caller, stubs;
  const fs::path root = fs::canonical(checkout.path());
  fs::create_directories(root / "scripts");
  fs::copy_file(kRunScript, root / "scripts" / "run.sh");
  const std::string log = stubs.file("log");
  write_script(root / "scripts" / "install-deps.sh", "echo \"install-deps in $(pwd)\" >> '" + log + "'\n");
  write_script(stubs.file("cmake"), "echo \"cmake in $(pwd)\" >> '" + log + "'\n");
  write_script(root / "build" / "default" / "src" / "app" / "zenqaro",
               "echo \"zenqaro in $(pwd) with $*\" >> '" + log + "'\n");

  const std::string command = "cd '" + caller.path().string() + "' && PATH='" + stubs.path().string() +
                              "':\"$PATH\" '" + (root / "scripts" / "run.sh").string() +
                              "' --place 'New York' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string here = fs::canonical(caller.path()).string();
  EXPECT_EQ(read_file(log), "install-deps in " + root.string() + "\n" +
                                "cmake in " + root.string() + "\n" +
                                "cmake in " + root.string() + "\n" +
                                "zenqaro in " + here + " with --place New York\n");
}

}  // namespace
}  // namespace zenqaro
