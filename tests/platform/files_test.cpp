// Disk files of the stand-in PC, on real files in a temporary folder.
#include "platform/devices/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices_fixture.h"

namespace zenqaro {
namespace {

TEST_F(PlatformDevices, ReopenFileEmptiesAnExistingFileAndWritesBytesUnchanged) {
  const std::string name = path("REPORT.TXT");
  write(name, "old contents that must go");
  auto file = reopen_file(name);
  // The explicit length 5 counts the control bytes, the letter and CR LF. With the 4 letters of
  // "text" that makes the 9 bytes expected below, so an added CR or a dropped escape byte would
  // show.
  file->write(std::string("\x12\x1bM\r\n", 5));
  file->write("text");
  // Closed before the read-back, so the result does not hang on when written bytes reach the disk.
  file->close();
  EXPECT_EQ(read(name), std::string("\x12\x1bM\r\ntext", 9));
}

TEST_F(PlatformDevices, CreateNewFileRefusesAnExistingFileAndLeavesItUntouched) {
  const std::string name = path("CHART.TXT");
  write(name, "keep me");
  EXPECT_EQ(code_of([&] { create_new_file(name); }), ErrorCode::kFileAlreadyExists);
  // Checked after the refusal, because an open that truncates first and fails later would leave
  // the file empty.
  EXPECT_EQ(read(name), "keep me");
  auto file = create_new_file(path("NEW.TXT"));
  file->write("@@");
  file->close();
  EXPECT_EQ(read(path("NEW.TXT")), "@@");
}

TEST_F(PlatformDevices, CreateInAMissingFolderIsFileOrPathNotFound) {
  // Two codes are accepted for a missing folder, but some code must come: nullopt matches neither.
  const std::optional<ErrorCode> code = code_of([&] { create_new_file(path("no/such/dir/AGE00000.000")); });
  EXPECT_TRUE(code == ErrorCode::kFileNotFound || code == ErrorCode::kPathNotFound)
      << ::testing::PrintToString(code);
  // An empty name is held to one code only.
  EXPECT_EQ(code_of([&] { create_new_file(""); }), ErrorCode::kFileNotFound);
}

TEST_F(PlatformDevices, CreateOverAFolderOrAPlainFileUsedAsAFolderFails) {
  std::filesystem::create_directory(path("folder"));
  // Any error code will do here; nullopt would mean that the call went through.
  EXPECT_NE(code_of([&] { create_new_file(path("folder")); }), std::nullopt);
  write(path("plain"), "x");
  // Here a part of the path exists but is a regular file, and exactly kPathNotFound is required.
  EXPECT_EQ(code_of([&] { create_new_file(path("plain/inside")); }), ErrorCode::kPathNotFound);
}

TEST_F(PlatformDevices, AFullDiskIsDiskFull) {
  // On Linux /dev/full opens like a file, but each write to it fails for lack of space.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  auto file = reopen_file("/dev/full");
  // The error must come out of write() itself. A writer that kept these 1000 bytes in a buffer
  // until close() would fail this test.
  EXPECT_EQ(code_of([&] { file->write(std::string(1000, '@')); }), ErrorCode::kDiskFull);
}

TEST_F(PlatformDevices, RenameRefusesAnExistingTargetAndLeavesItUntouched) {
  const std::string target = path("CHART.TXT");
  // The length 11 is needed because of the embedded zero byte: without it the string would end
  // after the 9 bytes up to the LF.
  const std::string original = std::string("keep me\r\n\0\xff", 11);
  write(target, original);
  write(path("AGE00000.000"), std::string(13026, '@'));
  EXPECT_EQ(code_of([&] { rename_no_replace(path("AGE00000.000"), target); }), ErrorCode::kFileAlreadyExists);
  EXPECT_EQ(read(target), original);
  // A refused rename must also leave the source in place at its full size, so that the caller
  // still has the data.
  EXPECT_EQ(read(path("AGE00000.000")).size(), 13026u);
}

TEST_F(PlatformDevices, RenameMovesTheFileToAFreeName) {
  write(path("AGE00000.000"), "@@");
  rename_no_replace(path("AGE00000.000"), path("NEW.TXT"));
  EXPECT_EQ(read(path("NEW.TXT")), "@@");
  EXPECT_FALSE(std::filesystem::exists(path("AGE00000.000")));
}

TEST_F(PlatformDevices, RenameOfAMissingFileOrIntoAMissingFolderIsNotFound) {
  EXPECT_EQ(code_of([&] { rename_no_replace(path("missing"), path("b")); }), ErrorCode::kFileNotFound);
  write(path("a"), "a");
  // The source exists this time, so the error can only come from the target's folder.
  const std::optional<ErrorCode> code = code_of([&] { rename_no_replace(path("a"), path("no/dir/b")); });
  EXPECT_TRUE(code == ErrorCode::kFileNotFound || code == ErrorCode::kPathNotFound)
      << ::testing::PrintToString(code);
}

TEST_F(PlatformDevices, LineReaderTakesEveryKindOfLineEnd) {
  // Four lines: one ended by CR LF, one by LF alone, an empty one, and a last one with no line
  // end.
  write(path("OPTIONS.FIL"), "1\r\n5.5    comment\n\r\nlast");
  LineReader reader(path("OPTIONS.FIL"));
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line());
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "5.5    comment", "", "last"}));
  // Reading past the end gives an empty string and no error, so only at_end() tells an empty line
  // from the end.
  EXPECT_EQ(reader.read_line(), "");
}

TEST_F(PlatformDevices, LineReaderStopsAtTheDosEndOfFileMark) {
  // The mark stands alone after the last line end and must not count as a third, empty line:
  // at_end() has to notice it before another read.
  write(path("OPTIONS.FIL"), "1\r\n2\r\n\x1a");
  LineReader reader(path("OPTIONS.FIL"));
  int count = 0;
  while (!reader.at_end()) {
    reader.read_line();
    ++count;
  }
  EXPECT_EQ(count, 2);
}

TEST_F(PlatformDevices, LineReaderOfAnEmptyFileIsAtItsEnd) {
  write(path("empty"), "");
  LineReader reader(path("empty"));
  EXPECT_TRUE(reader.at_end());
}

TEST_F(PlatformDevices, LineReaderOfAMissingFileOrAFolderIsFileNotFound) {
  EXPECT_EQ(code_of([&] { LineReader reader(path("OPTIONS.FIL")); }), ErrorCode::kFileNotFound);
  // Linux lets a folder be opened for reading, so a successful open alone does not prove that
  // there is a file to read.
  EXPECT_EQ(code_of([&] { LineReader reader(folder()); }), ErrorCode::kFileNotFound);
}

// A device is no text file: a link to /dev/zero (which never ends) or /dev/null is refused
// before a byte is read, a regular file behind a link is read.
TEST_F(PlatformDevices, LineReaderReadsOnlyARegularFile) {
  std::filesystem::create_symlink("/dev/zero", path("zero"));
  // The limit of 16 bytes bounds the reading, so a reader that did accept the device would fail
  // the test instead of running on without end.
  EXPECT_EQ(code_of([&] { LineReader reader(path("zero"), 16); }), ErrorCode::kFileNotFound);
  EXPECT_EQ(code_of([&] { LineReader reader("/dev/null"); }), ErrorCode::kFileNotFound);
  write(path("plain"), "7\r\n");
  std::filesystem::create_symlink(path("plain"), path("link"));
  LineReader reader(path("link"));
  EXPECT_EQ(reader.read_line(), "7");
}

TEST_F(PlatformDevices, LineReaderEndsTheTextAtItsByteLimit) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    // True only when the byte limit dropped text, not when the file or the end-of-file mark ended
    // it.
    bool cut_short;
  };
  // All cases run with a limit of 8 bytes, line ends included: "12", CR LF and "3456" make exactly
  // 8. In the last case the literal is split after \x1a because the letters a to f would otherwise
  // be read as more hex digits.
  const Case cases[] = {
      {"12\r\n3456", {"12", "3456"}, false},      // exactly the limit
      {"12\r\n34567", {"12", "3456"}, true},      // one byte more
      {"1234567890\r\n", {"12345678"}, true},     // a line cut at the limit
      {"1\r\n\x1a" "abcdefgh", {"1"}, false},   // the end-of-file mark ends it first
  };
  for (const Case& c : cases) {
    write(path("limited"), c.bytes);
    LineReader reader(path("limited"), 8);
    std::vector<std::string> lines;
    while (!reader.at_end()) lines.push_back(reader.read_line());
    EXPECT_EQ(lines, c.lines) << c.bytes;
    // Asked after the loop, when the reader has come to the end of its text.
    EXPECT_EQ(reader.cut_short(), c.cut_short) << c.bytes;
  }
}

// The end-of-file mark ends the text wherever it stands, also right after a CR, where the
// reader looks for the LF of a CR LF line end.
TEST_F(PlatformDevices, LineReaderReadsNothingAfterTheEndOfFileMark) {
  // The literals are split after \x1a, since a following 2 would be taken as a further hex digit.
  // A mark as the first byte gives no lines at all, not one empty line.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"1\r\x1a" "2\r\n3\r\n", {"1"}},
      {"1\r\n\x1a" "2\r\n", {"1"}},
      {"1\x1a" "2\r\n", {"1"}},
      {"\x1a" "2\r\n", {}},
  };
  for (const auto& [bytes, expected] : cases) {
    write(path("marked"), bytes);
    LineReader reader(path("marked"));
    std::vector<std::string> lines;
    while (!reader.at_end()) lines.push_back(reader.read_line());
    EXPECT_EQ(lines, expected) << bytes;
  }
}

}  // namespace
}  // namespace zenqaro
