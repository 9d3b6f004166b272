// prnview as a stage of a print pipeline: the stream from standard input, arriving in pieces,
// the PDF on standard output and nothing else there, the paper of the system or of --paper,
// and the stream read from a pipe as it is from a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "prnview/paper.h"
#include "prnview/stream_input.h"
#include "support/temp_dir.h"

// Runs the prnview binary as a child process with pipes on its three standard streams, and checks
// its exit status, its output and its messages. run_prnview feeds the input from one thread,
// drains the error stream on another and the output on its own, then waits for the child. The
// StreamInput and Paper tests call the library directly, and the pipe test there shares
// feed_in_pieces with the runs.
extern char** environ;

namespace zenqaro::prnview {
namespace {

using testing::TempDir;

// A status of -1 means that the program did not start or was ended by a signal.
struct FilterRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Writes `input` into a pipe in pieces of `piece` bytes while a reader takes what arrives.
void feed_in_pieces(int fd, const std::string& input, std::size_t piece) {
  for (std::size_t at = 0; at < input.size();) {
    // A write may take fewer bytes than offered, so the position moves by what was taken.
    const ssize_t n = ::write(fd, input.data() + at, std::min(piece, input.size() - at));
    // With SIGPIPE ignored, a reader that has gone away shows up here as -1.
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Takes over `fd` and closes it. The end comes only when no process holds the write end open any
// more.
std::string read_all(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs prnview in `folder` with the arguments and `paper` as the system's paper ($PAPERSIZE), the
// input written into its standard input in pieces of 1000 bytes.
FilterRun run_prnview(const std::string& folder, std::vector<std::string> args, const std::string& input,
                      const std::string& paper = "letter") {
  ::signal(SIGPIPE, SIG_IGN);  // prnview may end before it has read its input
  int in[2], out[2], err[2];
  // Close-on-exec keeps the child from inheriting the raw pipe ends; the copies made by dup2 lose
  // the flag and stay open. Otherwise the child would hold the write end of its own input and
  // never see it end.
  EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // Page files with relative names therefore land in the test's folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string binary = PRNVIEW_BINARY;
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  // argv points into the strings of `args`, which must not change from here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string paper_setting = "PAPERSIZE=" + paper;
  // The child sees this one variable and nothing of the caller's environment.
  char* env[] = {paper_setting.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env);
  // The parent now gives up its copies of the child's ends as well; while it held out[1] or
  // err[1], read_all would wait for ever.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  FilterRun run;
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << binary;
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    return run;
  }
  // All three pipes are served at once. A pipe holds a limited amount, so writing all the input
  // first could block both sides, the child on its full output and the test on the child's full
  // input.
  std::thread writer(feed_in_pieces, in[1], input, 1000);
  std::thread error_reader([&] { run.err = read_all(err[0]); });
  run.out = read_all(out[0]);
  writer.join();
  // error_reader fills run.err by reference, so it must be done before `run` is returned.
  error_reader.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Two pages of text, the second ended by a form feed.
std::string two_page_report() {
  std::string text = "\x1bM";
  for (int line = 0; line < 30; ++line) text += "SUN IN LEO, THE TENTH HOUSE\r\n";
  text += "\f";
  for (int line = 0; line < 30; ++line) text += "MOON IN CANCER, THE NINTH HOUSE\r\n";
  return text + "\f";
}

TEST(PrintFilter, StandardInputToAPdfOnStandardOutputAndNothingElse) {
  TempDir dir;
  const FilterRun run = run_prnview(dir.path().string(), {"--pdf", "-", "-"}, two_page_report());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.out.substr(0, 5), "%PDF-");
  EXPECT_NE(run.out.find("/Count 2"), std::string::npos) << "the trailing form feed makes no sheet";
  EXPECT_NE(run.out.rfind("%%EOF"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no page files without -o";
}

TEST(PrintFilter, PaperIsTheSystemsUnlessChosen) {
  struct Case {
    std::string system;
    std::vector<std::string> args;
    std::string media_box;
  };
  // "legal" as the system's paper falls back to letter, and --paper wins over the system in both
  // directions, in either letter case.
  const std::vector<Case> cases = {
      {"a4", {"--pdf", "-", "-"}, "/MediaBox [ 0 0 595 842 ]"},
      {"letter", {"--pdf", "-", "-"}, "/MediaBox [ 0 0 612 792 ]"},
      {"legal", {"--pdf", "-", "-"}, "/MediaBox [ 0 0 612 792 ]"},
      {"letter", {"--paper", "A4", "--pdf", "-", "-"}, "/MediaBox [ 0 0 595 842 ]"},
      {"a4", {"--paper", "letter", "--pdf", "-", "-"}, "/MediaBox [ 0 0 612 792 ]"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const FilterRun run = run_prnview(dir.path().string(), c.args, "X\r\n", c.system);
    EXPECT_EQ(run.status, 0) << c.system;
    EXPECT_NE(run.out.find(c.media_box), std::string::npos) << "system paper " << c.system;
  }
  TempDir dir;
  const FilterRun wrong = run_prnview(dir.path().string(), {"--paper", "a5", "--pdf", "-", "-"}, "X");
  // Unlike an unsupported system paper, an unsupported --paper is an error, and no part of a PDF
  // is written.
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
}

TEST(PrintFilter, AStreamThatPrintsNothingPassesNothingOn) {
  TempDir dir;
  const FilterRun run = run_prnview(dir.path().string(), {"--quiet", "--pdf", "-", "-"}, "\r\n   \f\f");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // This message comes through even with --quiet.
  EXPECT_NE(run.err.find("prints nothing"), std::string::npos);
}

TEST(PrintFilter, QuietLeavesOutTheNotesOnUnknownCommands) {
  TempDir dir;
  // The literal is split because B is a hex digit and would be read as part of \x7f.
  const std::string stream = "A\x1b\x7f" "B\r\n";
  EXPECT_NE(run_prnview(dir.path().string(), {"--pdf", "-", "-"}, stream).err.find("unknown command"),
            std::string::npos);
  const FilterRun quiet = run_prnview(dir.path().string(), {"--quiet", "--pdf", "-", "-"}, stream);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out.substr(0, 5), "%PDF-");
}

TEST(PrintFilter, StandardInputNeedsAPrefixForPages) {
  TempDir dir;
  // "-" gives no file name to derive a prefix from.
  EXPECT_EQ(run_prnview(dir.path().string(), {"-"}, "X").status, 2);
  const FilterRun named = run_prnview(dir.path().string(), {"-o", "page", "-"}, two_page_report());
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, "page-001.png\npage-002.png\n");
}

TEST(StreamInput, APipeDeliversTheWholeStreamInWhateverPiecesItArrives) {
  std::string input;
  // Since 7 is odd, each run of 256 steps passes through all byte values, zero included.
  for (int i = 0; i < 300000; ++i) input += static_cast<char>(i * 7);
  // Single bytes, an odd size that drifts against power-of-two buffers, and a piece larger than
  // the whole input.
  for (std::size_t piece : {std::size_t{1}, std::size_t{4093}, std::size_t{1} << 20}) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::thread writer(feed_in_pieces, fds[1], input, piece);
    const std::vector<std::uint8_t> got = read_stream_to_end(fds[0], "the pipe");
    writer.join();
    ::close(fds[0]);
    ASSERT_EQ(got.size(), input.size()) << "pieces of " << piece;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), input.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    // Room for at most 600000 bytes, so the buffer may double as it grows but no more.
    EXPECT_LE(got.capacity(), 2 * input.size()) << "pieces of " << piece;
  }
}

TEST(StreamInput, AFileIsReadWholeAndAFolderIsRefused) {
  TempDir dir;
  testing::write_file(dir.file("LPT1.PRN"), std::string(70000, 'x'));
  EXPECT_EQ(read_stream_file(dir.file("LPT1.PRN")).size(), 70000u);
  EXPECT_THROW(read_stream_file(dir.path().string()), InputError);
  EXPECT_THROW(read_stream_file(dir.file("missing")), InputError);
}

TEST(Paper, SheetsAndThePageCentredOnThem) {
  EXPECT_EQ(paper_named("Letter")->width, PaperGeometry::kWidth);
  EXPECT_EQ(paper_named("letter")->page_left(), 0);
  const Paper a4 = *paper_named("a4");
  // Both sides are multiplied out, so the sheet must be exactly 595/72 inches wide with no
  // rounding hidden by a division.
  EXPECT_EQ(a4.width * 72, 595 * PaperGeometry::kDotsPerInch);
  EXPECT_EQ(a4.height * 72, 842 * PaperGeometry::kDotsPerInch);
  // The 8-inch line of 80 columns stays whole on the narrower sheet.
  EXPECT_GE(a4.page_left() + PaperGeometry::kLeftMargin, 0);
  EXPECT_LE(a4.page_left() + PaperGeometry::kLeftMargin + PaperGeometry::kPrintableWidth, a4.width);
  EXPECT_EQ(a4.page_top(), (a4.height - PaperGeometry::kHeight) / 2);
  EXPECT_FALSE(paper_named("a5"));
}

}  // namespace
}  // namespace zenqaro::prnview
