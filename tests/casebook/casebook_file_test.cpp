// The casebook file: where it is, private from its creation, records appended whole even when
// two programs append at once, a failed write leaving the file byte for byte as it was (a full
// disk, a file-size limit), and the outcome's rewrite keeping every other byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "casebook/casebook_file.h"
#include "casebook/chart_record.h"
#include "casebook_printers.h"
#include "platform/machine/errors.h"
#include "support/error_code_printer.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

ino_t inode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

AafRecord record_named(const std::string& name) {
  AafRecord r;
  r.name = name;
  r.type = "e";
  r.date = AafDate{2, 9, 1990};
  r.time = AafClock{14, 45, 0};
  r.julian_day = 2448137.322917;
  r.latitude = AafAngle{40, 43, 0, 'n'};
  r.longitude = AafAngle{74, 0, 0, 'w'};
  r.zone = AafZone{5, 0, 'w'};
  r.summer_time = '0';
  r.house_system = HouseSystem::kPlacidus;
  r.lines = {{AafLine::Kind::kComment, "Question: " + name}};
  return r;
}

// Every test runs with no umask, so that a mode the casebook does not give at creation shows.
class CasebookFile : public ::testing::Test {
 protected:
  void SetUp() override { old_umask_ = ::umask(0); }
  void TearDown() override { ::umask(old_umask_); }
  TempDir dir_;
  std::string casebook_ = dir_.file("casebook.aaf");

 private:
  mode_t old_umask_ = 0;
};

TEST(CasebookPath, TheSettingThenTheDataHomeThenHome) {
  struct Case {
    CasebookEnvironment environment;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {{"/tmp/mine.aaf", "/data", "/home/ann"}, "/tmp/mine.aaf"},
      {{"off", "/data", "/home/ann"}, std::nullopt},
      {{"", "/data", "/home/ann"}, "/data/zenqaro/casebook.aaf"},
      {{std::nullopt, "/data/", "/home/ann"}, "/data/zenqaro/casebook.aaf"},
      {{std::nullopt, std::nullopt, "/home/ann"}, "/home/ann/.local/share/zenqaro/casebook.aaf"},
      {{std::nullopt, "", "/home/ann/"}, "/home/ann/.local/share/zenqaro/casebook.aaf"},
      // A relative data home is no data home.
      {{std::nullopt, "data", "/home/ann"}, "/home/ann/.local/share/zenqaro/casebook.aaf"},
      {{std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
      {{std::nullopt, std::nullopt, ""}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(casebook_path(c.environment), c.path);
}

// The folders of the path that are missing are made 0700 and the file 0600, with nothing in the
// user's umask to narrow them.
TEST_F(CasebookFile, MissingFoldersAreMadePrivateAndTheFileToo) {
  const std::string path = dir_.file("x/y/zenqaro/casebook.aaf");
  ASSERT_EQ(::mkdir(dir_.file("x").c_str(), 0755), 0);
  append_record(path, record_named("Q"));
  EXPECT_EQ(mode_of(dir_.file("x")), 0755u);  // a folder that was there stays as it was
  EXPECT_EQ(mode_of(dir_.file("x/y")), 0700u);
  EXPECT_EQ(mode_of(dir_.file("x/y/zenqaro")), 0700u);
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(read_file(path), aaf_text(record_named("Q")));
}

// Names of the events an inotify watch saw, one letter each: c created, a attributes changed.
std::string watched_events(int fd) {
  std::string seen;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return seen;
    for (char* p = buffer; p < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if (e->mask & IN_CREATE) seen += 'c';
      if (e->mask & IN_ATTRIB) seen += 'a';
      p += sizeof(inotify_event) + e->len;
    }
  }
}

// The folder and the file have their modes from their creation: no change of their attributes
// follows it (a chmod would leave a moment in which others could open them).
TEST_F(CasebookFile, TheFolderAndTheFileAreCreatedPrivateNotMadeSoAfter) {
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir_.path().c_str(), IN_CREATE | IN_ATTRIB), 0);
  append_record(dir_.file("zenqaro/casebook.aaf"), record_named("Q"));
  EXPECT_EQ(watched_events(watch), "c");  // the folder created, and nothing more done to it

  ASSERT_EQ(::unlink(dir_.file("zenqaro/casebook.aaf").c_str()), 0);
  ASSERT_GE(::inotify_add_watch(watch, dir_.file("zenqaro").c_str(), IN_CREATE | IN_ATTRIB), 0);
  append_record(dir_.file("zenqaro/casebook.aaf"), record_named("Q"));
  EXPECT_EQ(watched_events(watch), "c");
  ::close(watch);
  EXPECT_EQ(mode_of(dir_.file("zenqaro")), 0700u);
  EXPECT_EQ(mode_of(dir_.file("zenqaro/casebook.aaf")), 0600u);
}

// Records go after the bytes there, every one of them kept; a file that another program left
// without a last line end gets one, so that the new record's first chunk starts in column 1.
TEST_F(CasebookFile, RecordsAreAppendedAfterEveryByteThere) {
  const std::string other = "#A93:Other,*,m,1.1.1950,*,*,*\r\n#B93:*,1n00,1w00,0hw00,0";
  write_file(casebook_, other);
  append_record(casebook_, record_named("ONE"));
  append_record(casebook_, record_named("TWO"));
  EXPECT_EQ(read_file(casebook_),
            other + "\n" + aaf_text(record_named("ONE")) + aaf_text(record_named("TWO")));
  const std::vector<AafRecord> records = read_casebook(casebook_);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "Other");
  EXPECT_EQ(records[2].name, "TWO");
}

// Starts `count` children that wait at one gate and then each run `work(child)`; returns once
// all of them have ended, and whether each ended well.
template <typename Work>
bool race(int count, Work work) {
  int gate[2];
  if (::pipe(gate) != 0) return false;
  std::vector<pid_t> children;
  for (int child = 0; child < count; ++child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char go;
      if (::read(gate[0], &go, 1) != 0) _exit(3);  // the gate opens when the parent closes it
      try {
        work(child);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  bool all_well = true;
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    all_well = all_well && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return all_well;
}

// Two programs appending at once: every record is whole, in one piece, and none is lost.
TEST_F(CasebookFile, TwoProgramsAppendingAtOnceLeaveWholeRecords) {
  constexpr int kEach = 200;
  ASSERT_TRUE(race(2, [&](int child) {
    for (int i = 0; i < kEach; ++i)
      append_record(casebook_, record_named("CHILD " + std::to_string(child) + " RECORD " +
                                            std::to_string(i)));
  }));
  const std::string text = read_file(casebook_);
  const std::vector<AafRecord> records = read_aaf(text);
  ASSERT_EQ(records.size(), 2u * kEach);
  std::set<std::string> names;
  for (const AafRecord& r : records) {
    ASSERT_TRUE(r.name);
    names.insert(*r.name);
    // The record's bytes are exactly the record as written: nothing of another between them.
    EXPECT_EQ(text.substr(r.begin, r.end - r.begin), aaf_text(record_named(*r.name)));
  }
  EXPECT_EQ(names.size(), 2u * kEach);
  EXPECT_EQ(mode_of(casebook_), 0600u);
}

// A program appending while another records outcomes, which renames a new casebook over the
// old: an append that waited for the lock goes into the new casebook, not into the old one that
// lost its name.
TEST_F(CasebookFile, AppendsWhileOutcomesAreRecordedAreNotLost) {
  append_record(casebook_, record_named("FIRST"));
  constexpr int kAppends = 400, kOutcomes = 150;
  ASSERT_TRUE(race(2, [&](int child) {
    for (int i = 0; i < (child == 0 ? kAppends : kOutcomes); ++i) {
      if (child == 0)
        append_record(casebook_, record_named("APPENDED " + std::to_string(i)));
      else if (record_outcome(casebook_, 1, "OUTCOME " + std::to_string(i), "2027-01-05"))
        throw std::runtime_error("refused");
    }
  }));
  const std::vector<AafRecord> records = read_casebook(casebook_);
  ASSERT_EQ(records.size(), 1u + kAppends);
  EXPECT_EQ(record_outcomes(records[0]).size(), static_cast<size_t>(kOutcomes));
  for (int i = 0; i < kAppends; ++i)
    EXPECT_EQ(records[1 + i].name, "APPENDED " + std::to_string(i));
  EXPECT_EQ(mode_of(casebook_), 0600u);
}

// A write cut short by the file-size limit: the file is cut back to its old length, and the
// failure is reported once, as a full disk.
TEST_F(CasebookFile, AWriteCutShortLeavesTheFileAsItWas) {
  append_record(casebook_, record_named("KEPT"));
  const std::string before = read_file(casebook_);
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit cap = saved;
  cap.rlim_cur = before.size() + 10;
  ::setrlimit(RLIMIT_FSIZE, &cap);
  std::optional<ErrorCode> code;
  std::string message;
  try {
    append_record(casebook_, record_named("TOO LONG FOR THE LIMIT"));
  } catch (const IoError& e) {
    code = e.code();
    message = e.what();
  }
  // And the outcome's new file, which cannot be written whole either.
  std::optional<ErrorCode> outcome_code;
  try {
    record_outcome(casebook_, 1, "IT RAINED", "2027-01-05");
  } catch (const IoError& e) {
    outcome_code = e.code();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, ErrorCode::kDiskFull);
  EXPECT_NE(message.find(casebook_), std::string::npos) << message;
  EXPECT_NE(message.find("the casebook is as it was"), std::string::npos) << message;
  EXPECT_EQ(outcome_code, ErrorCode::kDiskFull);
  EXPECT_EQ(read_file(casebook_), before);
  // No part of the outcome's new file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// A small tmpfs of its own, mounted in a mount namespace of this process's own, so that nothing
// outside the test sees it; the namespace is left again afterwards.
class PrivateTmpfs {
 public:
  PrivateTmpfs(const std::string& folder, const char* size) : folder_(folder) {
    if (::getcwd(cwd_, sizeof cwd_) == nullptr) return;
    home_namespace_ = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (home_namespace_ < 0 || ::unshare(CLONE_NEWNS) != 0) return;
    in_namespace_ = true;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const std::string options = std::string("size=") + size + ",mode=0700";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~PrivateTmpfs() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (in_namespace_ && ::setns(home_namespace_, CLONE_NEWNS) == 0) {
      [[maybe_unused]] const int back = ::chdir(cwd_);  // entering a namespace moves to its root
    }
    if (home_namespace_ >= 0) ::close(home_namespace_);
  }
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  char cwd_[4096] = {};
  int home_namespace_ = -1;
  bool in_namespace_ = false, mounted_ = false;
};

// Fills the file system of `path` to its last block.
void fill_disk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// The casebook on a full disk: a record that fits in part (the page the file ends in has room
// for its first bytes) and one that fits not at all leave the file byte for byte as it was, and
// so does an outcome, whose new file cannot be written.
TEST_F(CasebookFile, AFullDiskLeavesTheFileAsItWas) {
  const std::string disk = dir_.file("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0700), 0);
  PrivateTmpfs tmpfs(disk, "64k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
  const std::string path = disk + "/casebook.aaf";
  for (const size_t length : {size_t{4000}, size_t{4096}}) {
    SCOPED_TRACE(length);
    ::unlink(path.c_str());
    ::unlink((disk + "/filler").c_str());
    // A record padded to `length` bytes with a comment.
    AafRecord padded = record_named("PADDED");
    const size_t plain = aaf_text(padded).size();
    padded.lines.push_back({AafLine::Kind::kComment, std::string(length - plain - 6, 'p')});
    append_record(path, padded);
    const std::string before = read_file(path);
    ASSERT_EQ(before.size(), length);
    fill_disk(disk + "/filler");

    std::optional<ErrorCode> code;
    try {
      append_record(path, record_named("NO ROOM FOR THIS ONE, WHICH NEEDS A NEW PAGE OF THE DISK"));
    } catch (const IoError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, ErrorCode::kDiskFull);
    EXPECT_EQ(read_file(path), before);

    code.reset();
    try {
      record_outcome(path, 1, "IT RAINED", "2027-01-05");
    } catch (const IoError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, ErrorCode::kDiskFull);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}),
              2);  // the casebook, the filler
  }
}

// The outcome is the only rewrite: the record gets its dated comment after its last chunk, in
// its own line ends, and every other byte of the file stays as it was, other programs' records
// and all; the new casebook is private as the old was.
TEST_F(CasebookFile, TheOutcomeKeepsEveryOtherByte) {
  const std::string heading = "#: a casebook of mixed origins\r\n";
  const std::string latin1 =
      "#A93:Z\xFCrich?,*,e,1.7.2000,00:05,Z\xFCrich,CH\r\n#B93:*,47n22:40,8e32:30,1he00,1\r\n"
      "#XYZ:private\r\n#: the next record follows\r\n";
  write_file(casebook_, heading + latin1);
  ASSERT_EQ(::chmod(casebook_.c_str(), 0600), 0);
  append_record(casebook_, record_named("MINE"));
  const std::string before = read_file(casebook_);
  const ino_t old_inode = inode_of(casebook_);

  EXPECT_EQ(record_outcome(casebook_, 1, "SUNNY", "2027-01-05"), std::nullopt);
  const size_t after_chunks = (heading + latin1).find("#: the next");
  std::string expected = before;
  expected.insert(after_chunks, "#COM:Outcome 2027-01-05: SUNNY\r\n");
  EXPECT_EQ(read_file(casebook_), expected);
  EXPECT_NE(inode_of(casebook_), old_inode);  // a new file took the name
  EXPECT_EQ(mode_of(casebook_), 0600u);

  EXPECT_EQ(record_outcome(casebook_, 2, "IT RAINED", "2027-01-06"), std::nullopt);
  expected += "#COM:Outcome 2027-01-06: IT RAINED\n";
  EXPECT_EQ(read_file(casebook_), expected);
  const std::vector<AafRecord> records = read_casebook(casebook_);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(record_outcomes(records[0]), (std::vector<RecordOutcome>{{"2027-01-05", "SUNNY"}}));
  EXPECT_EQ(record_outcomes(records[1]), (std::vector<RecordOutcome>{{"2027-01-06", "IT RAINED"}}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// A last line without a line end gets one before the outcome's line.
TEST_F(CasebookFile, TheOutcomeOfARecordEndingTheFileWithoutALineEnd) {
  write_file(casebook_, "#A93:Q,*,e,2.9.1990,14:45,*,*\n#B93:*,40n43,74w00,5hw00,0");
  EXPECT_EQ(record_outcome(casebook_, 1, "YES", "2027-01-05"), std::nullopt);
  EXPECT_EQ(
      read_file(casebook_),
      "#A93:Q,*,e,2.9.1990,14:45,*,*\n#B93:*,40n43,74w00,5hw00,0\n#COM:Outcome 2027-01-05: YES\n");
}

// A record that is not there: the reason, and the casebook not touched at all.
TEST_F(CasebookFile, AnOutcomeForNoRecordIsRefusedAndTouchesNothing) {
  append_record(casebook_, record_named("ONE"));
  append_record(casebook_, record_named("TWO"));
  const std::string before = read_file(casebook_);
  const ino_t inode = inode_of(casebook_);
  for (size_t number : {size_t{0}, size_t{3}}) {
    const auto refusal = record_outcome(casebook_, number, "X", "2027-01-05");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->reason,
              "the casebook holds 2 records; there is no record " + std::to_string(number));
  }
  EXPECT_EQ(read_file(casebook_), before);
  EXPECT_EQ(inode_of(casebook_), inode);
  // No casebook at all.
  try {
    record_outcome(dir_.file("none.aaf"), 1, "X", "2027-01-05");
    ADD_FAILURE() << "no error for a missing casebook";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kFileNotFound);
  }
}

TEST_F(CasebookFile, ACasebookOthersCanOpenIsNamedInAWarning) {
  EXPECT_EQ(casebook_privacy_warning(casebook_), std::nullopt);  // none yet
  append_record(casebook_, record_named("Q"));
  EXPECT_EQ(casebook_privacy_warning(casebook_), std::nullopt);
  for (const mode_t mode : {0640, 0604, 0620, 0644}) {
    ASSERT_EQ(::chmod(casebook_.c_str(), mode), 0);
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    EXPECT_EQ(casebook_privacy_warning(casebook_),
              "the casebook " + casebook_ + " is open to others (permissions " + octal +
                  "): chmod 600 " + casebook_ + " keeps it private");
  }
}

// Reading: no casebook yet is an empty one; an AAF file to open must be there, and be a file.
TEST_F(CasebookFile, ReadingMissingFilesAndThingsThatAreNoFile) {
  EXPECT_TRUE(read_casebook(casebook_).empty());
  const auto code_of = [](const std::string& path) -> std::optional<ErrorCode> {
    try {
      read_aaf_file(path);
    } catch (const IoError& e) {
      return e.code();
    }
    return std::nullopt;
  };
  EXPECT_EQ(code_of(dir_.file("missing.aaf")), ErrorCode::kFileNotFound);
  // A FIFO with no writer would block a reader that waited for one.
  ASSERT_EQ(::mkfifo(dir_.file("fifo").c_str(), 0600), 0);
  EXPECT_EQ(code_of(dir_.file("fifo")), ErrorCode::kFileNotFound);
  EXPECT_EQ(code_of(dir_.path().string()), ErrorCode::kFileNotFound);
  // Nor is a record appended to a FIFO, which no one reads.
  EXPECT_THROW(append_record(dir_.file("fifo"), record_named("Q")), IoError);
}

}  // namespace
}  // namespace zenqaro
