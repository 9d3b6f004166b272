// The resident handler on a real socket in a temporary rendezvous: the vector, dumps and text
// prints through raise_print_screen, busy requests during a held dump, malformed requests, stale
// sockets and the folder's protection.
#include "grdump/resident.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/print_screen/print_screen_key.h"
#include "recording_printer.h"
#include "support/stuck_printer.h"

namespace zenqaro::grdump {
namespace {

// Hands each request's bytes to one printer the test keeps.
class ForwardingPrinter : public PrinterBios {
 public:
  // Keeps only a reference, so the handler can own and destroy this object while the recorded
  // bytes stay with the test's printer, which must outlive the handler.
  explicit ForwardingPrinter(PrinterBios& target) : target_(target) {}
  uint8_t print_character(uint8_t byte) override { return target_.print_character(byte); }

 private:
  PrinterBios& target_;
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grdump-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, which is why the pattern is a
    // modifiable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing, as an exception must not
    // leave a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Resident : public ::testing::Test {
 protected:
  Resident() : rendezvous_(print_screen_rendezvous_in(folder_.path(), ::geteuid())) {}
  // Joins the serving thread before the members go: destroying a joinable std::thread ends the
  // process, and the folder must outlast the handler's socket.
  ~Resident() override { stop(); }

  // Gives the handler a fresh forwarder for each printer it opens, all leading to the one printer
  // of the test. The break descriptor is ignored, since these printers have no wait to break off.
  void start(PrinterBios& printer) {
    start([&printer](int) {
      return std::unique_ptr<PrinterBios>(std::make_unique<ForwardingPrinter>(printer));
    });
  }
  // The vector is taken on the test's own thread before serving begins, so once start returns the
  // vector already reads as held and a request can be raised at once.
  void start(PrinterOpener open_printer) {
    auto vector = take_print_screen_vector(rendezvous_);
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(::pipe(stop_pipe_), 0);
    handler_ = std::make_unique<ResidentHandler>(std::move(vector), std::move(open_printer));
    serving_ = std::thread([this] { handler_->serve(stop_pipe_[0]); });
  }
  // The order matters: the byte in the pipe makes serve return, the join waits for that, and only
  // then may the handler and the pipe it was using go. A test may call this itself before the
  // destructor does; the second call finds nothing to join, no handler and both descriptors at -1.
  void stop() {
    if (serving_.joinable()) {
      [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], "x", 1);
      serving_.join();
    }
    handler_.reset();
    for (int& fd : stop_pipe_) {
      if (fd >= 0) ::close(fd);
      // Marks the end as closed, so that a later stop cannot close an unrelated file that was
      // given the same number.
      fd = -1;
    }
  }
  // A raw connection to the handler, for frames no client would send.
  std::string exchange(const std::string& frame, size_t answer_size) {
    auto connection = HandlerConnection::connect_to(rendezvous_);
    // Failures come back as plain words, so a failed comparison with an encoded answer shows which
    // step went wrong.
    if (!connection) return "no connection";
    // Five seconds each way turn a handler that never answers into a failed test instead of a
    // hang.
    set_socket_timeouts(connection->fd(), 5000, 5000);
    // The sending side is shut down after the frame, so a handler still expecting more bytes meets
    // the end of the input instead of waiting for them.
    send_all(connection->fd(), frame);
    ::shutdown(connection->fd(), SHUT_WR);
    std::string answer(answer_size, '\0');
    if (!receive_exactly(connection->fd(), answer.data(), answer.size())) return "no answer";
    return answer;
  }

  // Must stay ahead of rendezvous_, whose initializer reads this folder's path; members are built
  // in the order they are declared.
  TempFolder folder_;
  Rendezvous rendezvous_;
  PlatformSettings settings_;  // the client's printer, used only when no handler answers
  std::unique_ptr<ResidentHandler> handler_;
  std::thread serving_;
  int stop_pipe_[2] = {-1, -1};
};

TEST_F(Resident, HoldsTheVectorInAPrivateFolder) {
  EXPECT_EQ(read_print_screen_vector(rendezvous_).address, kBiosPrintScreen);
  RecordingPrinter printer;
  start(printer);
  EXPECT_EQ(read_print_screen_vector(rendezvous_).address, kHandlerEntry);
  // The handler serves on a thread of this process, so the pid it reports is the test's own.
  EXPECT_EQ(read_print_screen_vector(rendezvous_).handler_pid, ::getpid());
  struct stat folder {}, socket {};
  // lstat looks at the entry itself and does not follow a link, so a link to a private folder or
  // to a socket elsewhere would not pass.
  ASSERT_EQ(::lstat(rendezvous_.folder.c_str(), &folder), 0);
  ASSERT_EQ(::lstat(rendezvous_.socket_path.c_str(), &socket), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(S_ISSOCK(socket.st_mode));
  EXPECT_EQ(socket.st_mode & 0777, 0600u);
  // A second installation finds it and takes nothing.
  EXPECT_EQ(take_print_screen_vector(rendezvous_), nullptr);
  stop();
  // Stopping gives the vector back.
  EXPECT_FALSE(std::filesystem::exists(rendezvous_.socket_path));
  EXPECT_EQ(read_print_screen_vector(rendezvous_).address, kBiosPrintScreen);
}

TEST_F(Resident, DumpsABlankTwoColourScreenRaisedByAClient) {
  RecordingPrinter printer;
  start(printer);
  const PrintScreenResult result =
      raise_print_screen(PrintScreenRequest::for_graphics(6, 640, 200), settings_, rendezvous_);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::dumped);
  EXPECT_TRUE(result.by_resident_handler);
  EXPECT_EQ(printer.bytes.size(), 174360u);
  // The 4-byte start sequence and the 6-byte start of the first band.
  EXPECT_EQ(printer.bytes.substr(0, 10), std::string("\x1b" "L06\x1b;1280", 10));
  // The last band's CR LF followed by the 4-byte end sequence.
  EXPECT_EQ(printer.bytes.substr(printer.bytes.size() - 6), std::string("\r\n\x1b" "L08", 6));
}

TEST_F(Resident, ChainsATextScreenToTheBiosWhichPrintsItsRows) {
  RecordingPrinter printer;
  start(printer);
  // A request built with no mode or size is a text screen, which the handler chains instead of
  // dumping.
  PrintScreenRequest request;
  request.set_text_row(1, "HORARY CHART");
  request.set_text_row(3, "  ASCENDANT 12 Leo");
  const PrintScreenResult result = raise_print_screen(request, settings_, rendezvous_);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  EXPECT_TRUE(result.by_resident_handler);
  // One CR LF comes first, then each row with its own. The unset row 2 gives an empty line, row 3
  // keeps its leading blanks, and no row is filled up to the screen's width.
  std::string expected = "\r\nHORARY CHART\r\n\r\n  ASCENDANT 12 Leo\r\n";
  for (int row = 4; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(printer.bytes, expected);
}

TEST_F(Resident, RequestDuringADumpIsIgnoredBusy) {
  HeldPrinter printer;
  start(printer);
  // Raised from another thread because the call does not return until the held printer is
  // released.
  auto first = std::async(std::launch::async, [&] {
    return raise_print_screen(PrintScreenRequest::for_graphics(6, 640, 200), settings_,
                              rendezvous_);
  });
  // Without this wait the second request could arrive before the first had set the busy status,
  // and would then be dumped itself.
  printer.wait_until_printing();
  const PrintScreenResult second =
      raise_print_screen(PrintScreenRequest::for_graphics(4, 320, 200), settings_, rendezvous_);
  EXPECT_EQ(second.outcome, PrintScreenOutcome::ignored_busy);
  // A text screen meets the same status byte.
  EXPECT_EQ(raise_print_screen(PrintScreenRequest(), settings_, rendezvous_).outcome,
            PrintScreenOutcome::ignored_busy);
  // The release is lasting: the remaining bytes of the first dump pass without being held.
  printer.release();
  EXPECT_EQ(first.get().outcome, PrintScreenOutcome::dumped);
  // Exactly one dump's worth of bytes, so neither ignored request sent anything to the printer.
  EXPECT_EQ(printer.printed(), 174360u);
}

// A printer command that takes nothing: the dump (or the text print it chains to) is abandoned
// after the printer's time-out and answered with the status byte of a printer that timed out,
// the command is ended, and the next request, on a printer that takes its bytes, is served.
TEST_F(Resident, AfterAPrinterThatTakesNothingTimesOutTheNextRequestIsServed) {
  struct Case {
    const char* name;
    PrintScreenRequest request;
    PrintScreenOutcome served;
    size_t printed;
  };
  // A blank text screen prints 26 CR LF pairs, one in front and one for each of its 25 rows, so 52
  // bytes.
  const Case cases[] = {
      {"graphics", PrintScreenRequest::for_graphics(6, 640, 200), PrintScreenOutcome::dumped, 174360},
      {"text", PrintScreenRequest(), PrintScreenOutcome::text_printed, 26 * 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::StuckPrinterCommand command(folder_.path());
    PlatformSettings stuck, taking;
    stuck.printer = command.target();
    taking.printer = folder_.path() + "/" + c.name + ".PRN";
    // Atomic because the opener runs on the handler's side, not on the test's thread. The first
    // opening gets the stuck printer and later ones the printer that takes its bytes.
    std::atomic<int> opened{0};
    start([&](int break_fd) -> std::unique_ptr<PrinterBios> {
      // The 300 ms limit keeps the test short; a longer one would only delay the first answer.
      return std::make_unique<PrinterPort>(opened++ == 0 ? stuck : taking, 4096,
                                           PrinterWaitLimit{std::chrono::milliseconds(300), break_fd});
    });
    const PrintScreenResult first = raise_print_screen(c.request, settings_, rendezvous_);
    EXPECT_EQ(first, (PrintScreenResult{PrintScreenOutcome::printer_stopped,
                                        printer_status::kTimeOut, true}));
    const pid_t group = command.wait_started();
    ASSERT_GT(group, 0) << "the printer command never ran";
    // Checked right after the answer: the whole process group of the command must be gone by then,
    // not just its first process.
    EXPECT_FALSE(testing::StuckPrinterCommand::group_running(group));

    const PrintScreenResult second = raise_print_screen(c.request, settings_, rendezvous_);
    EXPECT_EQ(second, (PrintScreenResult{c.served, printer_status::kReady, true}));
    EXPECT_EQ(std::filesystem::file_size(taking.printer), c.printed);
    // The opener refers to locals of this pass, and start assigns a new thread to serving_, which
    // must not be joinable then. Both need the handler ended before the next case.
    stop();
  }
}

TEST_F(Resident, RefusesMalformedRequestsAndGoesOnServing) {
  RecordingPrinter printer;
  start(printer);
  const std::string refused = encode_answer({PrintScreenOutcome::refused, 0, true});
  std::string valid = encode_request(PrintScreenRequest::for_graphics(6, 640, 200));
  // This frame and the next differ from a valid one in a single byte, so a refusal can only be due
  // to that byte.
  std::string too_large = valid;
  too_large[6] = static_cast<char>(0xFF);  // width 65535
  std::string other_format = valid;
  other_format[4] = 2;
  EXPECT_EQ(exchange("JUNKJUNKJUNK", kAnswerSize), refused);
  EXPECT_EQ(exchange(too_large, kAnswerSize), refused);
  EXPECT_EQ(exchange(other_format, kAnswerSize), refused);
  EXPECT_EQ(exchange(valid.substr(0, valid.size() - 1), kAnswerSize), refused);  // truncated
  EXPECT_EQ(exchange("ZQPS\x01", kAnswerSize), refused);                        // short header
  EXPECT_TRUE(printer.bytes.empty());
  // A good request after five refusals shows that none of them ended the serving loop or left the
  // status busy.
  EXPECT_EQ(raise_print_screen(PrintScreenRequest::for_graphics(6, 640, 200), settings_,
                               rendezvous_)
                .outcome,
            PrintScreenOutcome::dumped);
}

TEST_F(Resident, StaleSocketOfADeadHandlerIsTakenOver) {
  // The folder has to exist before bind can create the socket's entry in it.
  prepare_rendezvous_folder(rendezvous_);
  // A handler that died leaves its socket behind, bound by nobody.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, rendezvous_.socket_path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  // Closing a bound socket leaves its entry in the folder, and the rest of the test depends on
  // that.
  ASSERT_TRUE(std::filesystem::exists(rendezvous_.socket_path));
  // The entry alone does not count as a handler: nobody listens behind it, so the vector still
  // reads as the BIOS one.
  EXPECT_EQ(read_print_screen_vector(rendezvous_).address, kBiosPrintScreen);
  RecordingPrinter printer;
  start(printer);
  // bind fails on a path that exists, so holding the vector now means the old entry was cleared
  // away first.
  EXPECT_EQ(read_print_screen_vector(rendezvous_).address, kHandlerEntry);
}

TEST_F(Resident, EndsWhenItsSocketIsRemoved) {
  RecordingPrinter printer;
  start(printer);
  ASSERT_EQ(::unlink(rendezvous_.socket_path.c_str()), 0);
  // Unreachable now: serve returns by itself within its watch interval.
  auto ended = std::async(std::launch::async, [&] { serving_.join(); });
  // A plain join has no time limit, so it runs in a task of its own and the wait is put on its
  // future. After it, stop finds nothing left to join.
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(Resident, AnotherUserCannotReachTheRendezvous) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  RecordingPrinter printer;
  start(printer);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because once the user is no longer root the process may not
    // change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, rendezvous_.socket_path.c_str());
    const bool reached = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // _exit skips destructors and the test framework, so the child cannot run the fixture's
    // clean-up on the parent's handler. The code is 0 for not connected, 1 for connected and 2 for
    // a failed change of user.
    _exit(reached ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user reached the print-screen socket";
  EXPECT_TRUE(printer.bytes.empty());
}

TEST(ResidentVector, FolderOpenToOthersIsRefused) {
  TempFolder folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path(), ::geteuid());
  ASSERT_EQ(::mkdir(rendezvous.folder.c_str(), 0755), 0);
  // mkdir's mode is reduced by the umask: under 077 the folder would come out as 0700, private
  // after all. chmod sets 0755 whatever the umask.
  ASSERT_EQ(::chmod(rendezvous.folder.c_str(), 0755), 0);
  EXPECT_THROW(take_print_screen_vector(rendezvous), std::runtime_error);
  // The refusal has to come before any socket is created in the open folder.
  EXPECT_FALSE(std::filesystem::exists(rendezvous.socket_path));
}

}  // namespace
}  // namespace zenqaro::grdump
