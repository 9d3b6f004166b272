// The per-user rendezvous of the print-screen vector: its names, and the private folder.
#include "platform/print_screen/rendezvous.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace zenqaro {
namespace {

// Derives the rendezvous paths from a runtime folder and a user id, then tries the folder on disk.
// An absolute runtime folder gets a zenqaro subfolder; an empty or relative one gives way to /tmp
// with the user id in the name. The disk tests pass a temporary folder as the runtime folder, so
// the path is computed first and then prepared or obstructed.
TEST(PrintScreenRendezvous, IsInTheRuntimeFolderElseInTmpPerUser) {
  EXPECT_EQ(print_screen_rendezvous_in("/run/user/1000", 1000).socket_path,
            "/run/user/1000/zenqaro/print-screen");
  EXPECT_EQ(print_screen_rendezvous_in("", 1000).socket_path, "/tmp/zenqaro-1000/print-screen");
  EXPECT_EQ(print_screen_rendezvous_in("relative/dir", 42).folder, "/tmp/zenqaro-42");
}

TEST(PrintScreenRendezvous, FolderIsCreatedPrivateAndAnOpenOneIsRefused) {
  testing::TempDir folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path().string(), ::geteuid());
  prepare_rendezvous_folder(rendezvous);
  struct stat st {};
  ASSERT_EQ(::lstat(rendezvous.folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(rendezvous_folder_is_private(rendezvous));
  // Group access alone fails the check, and preparing again throws even though the folder exists.
  ASSERT_EQ(::chmod(rendezvous.folder.c_str(), 0770), 0);
  EXPECT_FALSE(rendezvous_folder_is_private(rendezvous));
  EXPECT_THROW(prepare_rendezvous_folder(rendezvous), std::runtime_error);
}

TEST(PrintScreenRendezvous, ALinkInPlaceOfTheFolderIsRefused) {
  testing::TempDir folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path().string(), ::geteuid());
  ASSERT_EQ(::mkdir(folder.file("elsewhere").c_str(), 0700), 0);
  // The target is itself a 0700 directory of the same user, so a check that followed the link
  // would find nothing wrong.
  ASSERT_EQ(::symlink(folder.file("elsewhere").c_str(), rendezvous.folder.c_str()), 0);
  EXPECT_THROW(prepare_rendezvous_folder(rendezvous), std::runtime_error);
  EXPECT_FALSE(HandlerConnection::connect_to(rendezvous));
}

}  // namespace
}  // namespace zenqaro
