// Printing through a real CUPS: a cupsd of the test's own (run in the foreground from a private
// configuration folder, listening on its own socket and on a free port of 127.0.0.1, stopped at
// the end) with a queue whose backend writes every job to a file. Zenqaro prints the report
// (menu 3) and the chartwheel (F1), and grdump dumps the wheel's screen, all through
// ZENQARO_PRINTER=cups:QUEUE; each job that arrives must be a PDF whose pages, rasterised by
// pdftoppm, are prnview's own PNG pages of the same stream, pixel for pixel. The test needs
// Debian's cups (cupsd), cups-client (lp, lpadmin) and poppler-utils (pdftoppm); without them
// it is skipped and says what is missing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/cups_printer.h"
#include "platform/print_screen/rendezvous.h"
#include "prnview/print_streams.h"
#include "support/temp_dir.h"

extern char** environ;

namespace zenqaro {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

const std::string kZenqaro = ZENQARO_BINARY;
const std::string kGrdump = GRDUMP_BINARY;
const std::string kPrnview = PRNVIEW_BINARY;
const std::string kQueue = "zenqaro-test";
const std::string kChart = "Will I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r";
using Clock = std::chrono::steady_clock;

std::optional<std::string> program_named(const std::string& name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin", "/usr/local/bin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

int run_shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A free TCP port on 127.0.0.1, as the system hands one out.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool accepts_connections(const std::string& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// The backend of the test's queue: each job's document, as CUPS hands it over, becomes
// job-<id>.pdf in the folder its device URI names (written under another name first, so that
// a file of that name is always a whole job).
constexpr const char* kFileBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct zenqarofile "Unknown" "Jobs written to files"'; exit 0; fi
folder=${DEVICE_URI#zenqarofile:}
cat ${6:+"$6"} > "$folder/job-$1.part" && mv "$folder/job-$1.part" "$folder/job-$1.pdf"
)";

// cupsd of its own, in a private folder: configuration, spool, logs, programs (the system's
// filters and helpers, and the file backend), and the folder the jobs arrive in.
class PrivateCups {
 public:
  explicit PrivateCups(const std::string& cupsd) {
    std::string pattern = (fs::temp_directory_path() / "zenqaro-cups-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    // As root cupsd runs the backend as the user lp, which must reach it and the jobs' folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"spool/temp", "log", "cache", "state", "bin/backend", "jobs"}) {
      fs::create_directories(root_ + "/" + sub);
    }
    fs::permissions(root_ + "/jobs", fs::perms::all);
    for (const char* helper : {"daemon", "filter", "cgi-bin", "notifier", "monitor", "driver"}) {
      if (fs::exists(std::string("/usr/lib/cups/") + helper)) {
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + helper, root_ + "/bin/" + helper);
      }
    }
    write_file(root_ + "/bin/backend/zenqarofile", kFileBackend);
    fs::permissions(root_ + "/bin/backend/zenqarofile", fs::perms::owner_all | fs::perms::group_read |
                                                            fs::perms::group_exec | fs::perms::others_read |
                                                            fs::perms::others_exec);
    write_file(root_ + "/cups-files.conf",
               "ServerRoot " + root_ + "\nServerBin " + root_ + "/bin\nStateDir " + root_ + "/state\n" +
                   "CacheDir " + root_ + "/cache\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
                   "/spool/temp\nAccessLog " + root_ + "/log/access_log\nErrorLog " + root_ +
                   "/log/error_log\nPageLog " + root_ + "/log/page_log\n");
    write_file(root_ + "/cupsd.conf",
               "Listen 127.0.0.1:" + std::to_string(free_port()) + "\nListen " + socket() +
                   "\nBrowsing Off\nLogLevel info\nWebInterface No\n"
                   "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                   "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n");
    start(cupsd);
  }
  ~PrivateCups() {
    stop();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool running() const { return pid_ > 0; }
  std::string socket() const { return root_ + "/cups.sock"; }
  std::string jobs() const { return root_ + "/jobs"; }
  std::string log() const { return read_file(root_ + "/log/error_log") + read_file(root_ + "/log/cupsd.out"); }
  // The client programs' setting that reaches this cupsd.
  std::string client_setting() const { return "CUPS_SERVER=" + shell_quoted(socket()); }

  // The job files that have arrived, in the order of their job ids.
  std::vector<std::string> arrived_jobs() const {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& entry : fs::directory_iterator(jobs())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("job-", 0) == 0 && entry.path().extension() == ".pdf") {
        found.emplace_back(std::atoi(name.c_str() + 4), entry.path().string());
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& job : found) paths.push_back(job.second);
    return paths;
  }
  // Waits until `count` jobs have arrived, or 60 seconds have passed.
  std::vector<std::string> wait_for_jobs(std::size_t count) const {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (arrived_jobs().size() < count && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return arrived_jobs();
  }

 private:
  void start(const std::string& cupsd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = root_ + "/log/cupsd.out";
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
    std::string name = cupsd, f = "-f", c = "-c", s = "-s";
    char* argv[] = {name.data(), f.data(), c.data(), conf.data(), s.data(), files.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, cupsd.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    pid_ = pid;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!accepts_connections(socket())) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_ || Clock::now() > deadline) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
  }

  std::string root_;
  pid_t pid_ = -1;
};

// A page as ink and paper, from a PNG of prnview or a PGM of pdftoppm.
struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> ink;  // 1 for ink, 0 for paper
};

void threshold(std::vector<unsigned char>& grey) {
  std::transform(grey.begin(), grey.end(), grey.begin(), [](unsigned char p) { return p < 128 ? 1 : 0; });
}

std::optional<Sheet> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  Sheet sheet{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  sheet.ink.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, sheet.ink.data(), 0, nullptr)) return std::nullopt;
  threshold(sheet.ink);
  return sheet;
}

std::optional<Sheet> read_pgm(const std::string& path) {
  const std::string bytes = read_file(path);
  int width = 0, height = 0, most = 0, header = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &most, &header) != 3 || most != 255) {
    return std::nullopt;
  }
  const std::size_t start = static_cast<std::size_t>(header) + 1;
  if (bytes.size() < start + static_cast<std::size_t>(width) * height) return std::nullopt;
  Sheet sheet{width, height, {}};
  sheet.ink.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start + static_cast<std::size_t>(width) * height));
  threshold(sheet.ink);
  return sheet;
}

// Files of the folder whose names start with `prefix`, sorted.
std::vector<std::string> files_starting(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"cupsd", "lpadmin", "lp", "pdftoppm"}) {
      auto path = program_named(tool);
      if (!path) GTEST_SKIP() << tool << " is not installed (Debian's cups, cups-client, poppler-utils)";
      tools_[tool] = *path;
    }
    cups_.emplace(tools_["cupsd"]);
    ASSERT_TRUE(cups_->running()) << "the private cupsd did not start:\n" << cups_->log();
    cups_server_ = cups_->socket();
    ASSERT_EQ(run_shell(cups_->client_setting() + " " + tools_["lpadmin"] + " -p " + kQueue +
                        " -E -v zenqarofile:" + shell_quoted(cups_->jobs()) + " -m raw 2>/dev/null"),
              0)
        << cups_->log();
    write_file(dir_.file("OPTIONS.FIL"), "");
  }
  void TearDown() override {
    stop_grdump();
  }

  // The environment of every program the test starts, with the printer setting.
  std::string environment(const std::string& printer) const {
    return "env -i PATH=/usr/bin:/bin HOME=" + shell_quoted(dir_.path().string()) +
           " XDG_RUNTIME_DIR=" + shell_quoted(dir_.path().string()) + " ZENQARO_ADAPTER=cga" +
           " ZENQARO_CLOCK=14:45:00 ZENQARO_SCREENS=" + shell_quoted(dir_.path().string()) +
           " PAPERSIZE=a4 CUPS_SERVER=" + shell_quoted(cups_server_) + " ZENQARO_PRINTER=" + shell_quoted(printer);
  }
  // Installs grdump with the printer, from the test's folder.
  void install_grdump(const std::string& printer) {
    ASSERT_EQ(run_shell("cd " + shell_quoted(dir_.path().string()) + " && " + environment(printer) + " " +
                        shell_quoted(kGrdump) + " < /dev/null > /dev/null"),
              0);
    grdump_ = read_print_screen_vector(print_screen_rendezvous_in(dir_.path().string(), ::geteuid())).handler_pid;
    ASSERT_GT(grdump_, 0);
  }
  void stop_grdump() {
    if (grdump_ <= 0) return;
    ::kill(grdump_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (::kill(grdump_, 0) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    grdump_ = -1;
  }
  // Runs Zenqaro on the answers with the printer; its screens.
  std::string run_zenqaro(const std::string& answers, const std::string& printer) {
    write_file(dir_.file("answers.txt"), answers);
    EXPECT_EQ(run_shell("cd " + shell_quoted(dir_.path().string()) + " && " + environment(printer) + " " +
                        shell_quoted(kZenqaro) + " < answers.txt > screens.txt 2>&1"),
              0);
    return read_file(dir_.file("screens.txt"));
  }

  testing::TempDir dir_;
  std::map<std::string, std::string> tools_;
  std::optional<PrivateCups> cups_;
  std::string cups_server_;  // the private cupsd's socket, also once it has stopped
  pid_t grdump_ = -1;
};

// The wheel on the 640x200 screen printed with F1, dumped by grdump (F12), then the report.
const std::string kThreePrints =
    "x" + kChart + "1JOB?\n" + std::string("\0;", 2) + std::string("\0\x86", 2) + " " + "3" + "7";

TEST_F(CupsPrinting, TheReportTheWheelAndGrdumpsDumpArriveAsPrnviewsPages) {
  // The same prints captured: each printer job into a file of its own, ref-1.prn, ref-2.prn, ...
  const std::string capture = "|n=1; while [ -e ref-$n.prn ]; do n=$((n+1)); done; cat > ref-$n.prn";
  install_grdump(capture);
  run_zenqaro(kThreePrints, capture);
  stop_grdump();
  const std::vector<std::string> streams = files_starting(dir_.path().string(), "ref-");
  ASSERT_EQ(streams.size(), 3u) << "the wheel, the dump and the report";

  install_grdump("cups:" + kQueue);
  const std::string screens = run_zenqaro(kThreePrints, "cups:" + kQueue);
  stop_grdump();
  EXPECT_EQ(screens.find("ERROR"), std::string::npos) << screens;
  const std::vector<std::string> jobs = cups_->wait_for_jobs(3);
  ASSERT_EQ(jobs.size(), 3u) << cups_->log();

  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(streams[k]);
    const std::string pages = dir_.file("page-" + std::to_string(k + 1));
    const std::string raster = dir_.file("raster-" + std::to_string(k + 1));
    ASSERT_EQ(run_shell(shell_quoted(kPrnview) + " --paper a4 -o " + shell_quoted(pages) + " " +
                        shell_quoted(streams[k]) + " > /dev/null"),
              0);
    ASSERT_EQ(run_shell(tools_["pdftoppm"] + " -r 360 -gray -aa no -aaVector no " + shell_quoted(jobs[k]) + " " +
                        shell_quoted(raster)),
              0);
    const auto png_pages = files_starting(dir_.path().string(), "page-" + std::to_string(k + 1) + "-");
    const auto pgm_pages = files_starting(dir_.path().string(), "raster-" + std::to_string(k + 1) + "-");
    ASSERT_FALSE(png_pages.empty());
    ASSERT_EQ(pgm_pages.size(), png_pages.size());
    for (std::size_t p = 0; p < png_pages.size(); ++p) {
      const auto expected = read_png(png_pages[p]);
      const auto arrived = read_pgm(pgm_pages[p]);
      ASSERT_TRUE(expected && arrived) << png_pages[p] << " " << pgm_pages[p];
      EXPECT_EQ(arrived->width, 2975) << "A4 at 360 dots per inch";
      ASSERT_EQ(arrived->width, expected->width);
      ASSERT_EQ(arrived->height, expected->height);
      EXPECT_TRUE(arrived->ink == expected->ink) << "page " << p + 1 << " differs";
      EXPECT_NE(std::count(expected->ink.begin(), expected->ink.end(), 1), 0);
    }
  }
}

TEST_F(CupsPrinting, AQueueThatIsMissingOrRefusesOrNoCupsIsThePrintersMessage) {
  ASSERT_EQ(run_shell(cups_->client_setting() + " " + tools_["lpadmin"] + " -p refusing -v zenqarofile:" +
                      shell_quoted(cups_->jobs()) + " -m raw 2>/dev/null"),
            0);
  struct Case {
    std::string what;
    std::string printer;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"no such queue", "cups:no-such-queue", "does not exist"},
      {"a queue that refuses jobs", "cups:refusing", "not accepting jobs"},
      {"a name CUPS refuses", "cups:two words", "needs the name of a CUPS queue"},
  };
  for (const Case& c : cases) {
    const std::string screens = run_zenqaro("x" + kChart + "3k7", c.printer);
    EXPECT_NE(screens.find("** ERROR - Printer not turned on"), std::string::npos) << c.what;
    EXPECT_NE(screens.find("The printer command wrote:"), std::string::npos) << c.what;
    EXPECT_NE(screens.find(c.said), std::string::npos) << c.what << ":\n" << screens;
  }
  // No CUPS to reach: the scheduler has stopped.
  cups_.reset();
  const std::string screens = run_zenqaro("x" + kChart + "3k7", "cups:" + kQueue);
  EXPECT_NE(screens.find("** ERROR - Printer not turned on"), std::string::npos) << screens;
  EXPECT_NE(screens.find("The printer command wrote:"), std::string::npos) << screens;
}

std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The report printed through the queue arrives with its text: pdftotext gives every line the
// printer was sent, in order.
TEST_F(CupsPrinting, TheReportsPdfGivesItsLinesToPdftotext) {
  const auto pdftotext = program_named("pdftotext");
  if (!pdftotext) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  run_zenqaro("x" + kChart + "3k7", "|cat > report.prn");
  const std::string sent = read_file(dir_.file("report.prn"));
  ASSERT_FALSE(sent.empty());
  const std::string screens = run_zenqaro("x" + kChart + "3k7", "cups:" + kQueue);
  EXPECT_EQ(screens.find("ERROR"), std::string::npos) << screens;
  const std::vector<std::string> jobs = cups_->wait_for_jobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups_->log();
  const std::vector<std::string> expected =
      prnview::testing::printed_lines(prnview::testing::Bytes(sent.begin(), sent.end()));
  const std::vector<std::string> read =
      prnview::testing::lines_of(output_of(*pdftotext + " -layout " + shell_quoted(jobs[0]) + " -"));
  ASSERT_GT(expected.size(), 50u);
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(read[i], expected[i]) << "line " << i + 1;
}

// F3 on the wheel sends the chart page to the queue: one page of the system's paper, the
// page F2 saves beside the screens.
TEST_F(CupsPrinting, F3OnTheWheelSendsTheChartPageToTheQueue) {
  const auto pdftotext = program_named("pdftotext");
  const auto pdfinfo = program_named("pdfinfo");
  if (!pdftotext || !pdfinfo) GTEST_SKIP() << "pdftotext and pdfinfo are not installed (poppler-utils)";
  const std::string f2("\0<", 2), f3("\0=", 2);
  const std::string screens = run_zenqaro("x" + kChart + "1JOB?\n" + f2 + f3 + " 7", "cups:" + kQueue);
  const std::vector<std::string> jobs = cups_->wait_for_jobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups_->log() << screens;
  EXPECT_EQ(read_file(jobs[0]).substr(0, 5), "%PDF-");
  const std::string info = output_of(*pdfinfo + " " + shell_quoted(jobs[0]));
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << "PAPERSIZE=a4: " << info;
  const std::string printed = output_of(*pdftotext + " " + shell_quoted(jobs[0]) + " -");
  EXPECT_NE(printed.find("Will I get the job?"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Placidus houses"), std::string::npos) << printed;
  ASSERT_TRUE(fs::exists(dir_.file("chart-0001.pdf"))) << screens;
  EXPECT_EQ(output_of(*pdftotext + " " + shell_quoted(dir_.file("chart-0001.pdf")) + " -"), printed);
}

}  // namespace
}  // namespace zenqaro
