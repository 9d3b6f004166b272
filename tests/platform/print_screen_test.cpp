// The stand-in PC's print-screen service: the request's wire format and its decoder's refusals,
// the printer BIOS's status bytes on real targets, the BIOS's text print-screen, and a request
// raised with no handler at the rendezvous.
#include "platform/print_screen/print_screen.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace zenqaro {
namespace {

// A view, not a copy, so the string must outlive it. A temporary passed straight into a decoder
// call is fine, because it lives until the end of the full expression.
std::span<const uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A folder of its own for one test, removed with all its contents when the object goes out of
// scope, also when an ASSERT leaves the test early.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zenqaro-prtsc-XXXXXX").string();
    // mkdtemp replaces the X characters in place and returns a pointer into the same buffer, so it
    // needs a writable string, and the result is copied into the member before that string goes
    // away.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload taking an error code is used because an exception thrown from a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ec);
  }
  std::string path(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Gives an empty string for a file that can't be opened, so a missing print-out fails its
// comparison instead of throwing.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the dots with a pattern that differs between neighbours in both directions, so swapped
// nibbles or shifted rows change the result: (1, 0) holds 7, (0, 1) holds 3 and (5, 2) holds 41 %
// 16 = 9. With a size of 0x0 the loops do nothing and only the text is set.
PrintScreenRequest sample_graphics(int mode, int width, int height) {
  PrintScreenRequest request = PrintScreenRequest::for_graphics(mode, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) request.set_dot(x, y, (x * 7 + y * 3) % 16);
  request.set_text_row(1, "ZENQARO");
  // The last row, full to its 80th column with a byte above 0x7F, covers the end of the text area
  // and values that are negative where char is signed.
  request.set_text_row(25, std::string(80, '\xC4'));
  return request;
}

// ---- Wire format ---------------------------------------------------------------------------

TEST(PrintScreenWire, RequestsSurviveTheRoundTrip) {
  // Besides real screen sizes, 0x0 covers a request without dots and 3x3 one whose odd width
  // leaves half a byte over.
  for (const auto& [mode, width, height] :
       {std::tuple{6, 640, 200}, std::tuple{4, 320, 200}, std::tuple{3, 0, 0},
        std::tuple{16, 640, 350}, std::tuple{7, 720, 348}, std::tuple{6, 3, 3}}) {
    const PrintScreenRequest request = sample_graphics(mode, width, height);
    const std::string frame = encode_request(request);
    // The length worked out from the frame must agree with what the encoder produced.
    EXPECT_EQ(request_frame_size(as_bytes(frame)), frame.size());
    const auto decoded = decode_request(as_bytes(frame));
    // Asserted because the next line dereferences the result.
    ASSERT_TRUE(decoded) << width << "x" << height;
    EXPECT_TRUE(*decoded == request) << width << "x" << height;
  }
}

TEST(PrintScreenWire, DotsArePackedTwoToAByte) {
  const std::string frame = encode_request(PrintScreenRequest::for_graphics(6, 640, 200));
  // A 10-byte header, 25 rows of 80 characters, and 640 * 200 / 2 bytes of dots.
  EXPECT_EQ(frame.size(), 10u + 2000u + 64000u);
  // 720x350 is the largest screen a request accepts: 10 + 2000 + 126000 = 128010 bytes must stay
  // within the limit.
  EXPECT_LE(encode_request(PrintScreenRequest::for_graphics(6, 720, 350)).size(), kMaxRequestSize);
}

TEST(PrintScreenRequest, DotsOutsideTheScreenReadAsBlank) {
  PrintScreenRequest request = PrintScreenRequest::for_graphics(6, 640, 200);
  request.set_dot(639, 199, 1);
  request.set_dot(640, 0, 1);  // outside: ignored
  EXPECT_EQ(request.read_dot(639, 199), 1);
  // Column 639 is lit in row 199, so a read that clamped the row to the last one would return 1
  // here.
  for (int row = 200; row <= 203; ++row) EXPECT_EQ(request.read_dot(639, row), 0);
  EXPECT_EQ(request.read_dot(-1, 0), 0);
  // One column more than the widest screen is refused when the request is built, not clipped as a
  // single dot is.
  EXPECT_THROW(PrintScreenRequest::for_graphics(6, 721, 200), std::invalid_argument);
}

struct MalformedCase {
  const char* name;
  std::string frame;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of the bytes of the whole struct.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// An odd width of 33 leaves the last dot byte half used, which the padding case below depends on.
// The small size also keeps the test of every truncation quick.
std::string valid_frame() { return encode_request(sample_graphics(6, 33, 7)); }

// Takes the frame by value, so calls can be nested to change several bytes without touching the
// original.
std::string with_byte(std::string frame, size_t at, int value) {
  frame[at] = static_cast<char>(value);
  return frame;
}

class MalformedRequest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRequest, IsRefused) {
  EXPECT_FALSE(decode_request(as_bytes(GetParam().frame)));
}

// Each damaged case starts from an encoded frame. The version is byte 4, the width bytes 6 and 7
// and the height bytes 8 and 9, low byte first: 0xD1, 2 makes 721 and 0x5F, 1 makes 351, each one
// past its limit. The huge case has width 65535 and height 0xFF07 = 65287, whose product doesn't
// fit in a signed 32-bit integer. The padding case sets the lowest bit of the final byte, in the
// half that holds no dot.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedRequest,
    ::testing::Values(
        MalformedCase{"Empty", ""}, MalformedCase{"MagicOnly", "ZQPS"},
        MalformedCase{"HeaderOnly", valid_frame().substr(0, kRequestHeaderSize)},
        MalformedCase{"OneByteShort", valid_frame().substr(0, valid_frame().size() - 1)},
        MalformedCase{"OneByteLong", valid_frame() + '\0'},
        MalformedCase{"WrongMagic", with_byte(valid_frame(), 0, 'X')},
        MalformedCase{"OtherVersion", with_byte(valid_frame(), 4, 2)},
        MalformedCase{"WiderThanAnyScreen", with_byte(with_byte(valid_frame(), 6, 0xD1), 7, 2)},
        MalformedCase{"TallerThanAnyScreen", with_byte(with_byte(valid_frame(), 8, 0x5F), 9, 1)},
        MalformedCase{"HugeDimensions", with_byte(with_byte(with_byte(valid_frame(), 6, 0xFF), 7,
                                                            0xFF), 9, 0xFF)},
        MalformedCase{"PaddingNibbleSet",
                      with_byte(valid_frame(), valid_frame().size() - 1,
                                static_cast<uint8_t>(valid_frame().back()) | 1)}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Covers lengths from zero to one byte short of the whole. Each prefix is copied into a string of
// its own, so the decoder is given exactly that many bytes.
TEST(PrintScreenWire, EveryTruncationOfAFrameIsRefused) {
  const std::string frame = valid_frame();
  for (size_t length = 0; length < frame.size(); ++length)
    ASSERT_FALSE(decode_request(as_bytes(frame.substr(0, length)))) << "length " << length;
}

// The outcome is the byte at offset 4. A letter that stands for no outcome must be refused and not
// cast to the enum, and so must an answer cut to five bytes.
TEST(PrintScreenWire, AnswersRoundTripAndUnknownOutcomesAreRefused) {
  const PrintScreenResult busy{PrintScreenOutcome::ignored_busy, 0x90, true};
  EXPECT_EQ(decode_answer(as_bytes(encode_answer(busy))), busy);
  std::string unknown = encode_answer(busy);
  unknown[4] = 'Q';
  EXPECT_FALSE(decode_answer(as_bytes(unknown)));
  EXPECT_FALSE(decode_answer(as_bytes(encode_answer(busy).substr(0, 5))));
}

// ---- The printer BIOS ----------------------------------------------------------------------

TEST(PrinterPort, TakesBytesWithTheReadyStatusAndAppendsThemToTheFile) {
  TempFolder folder;
  PlatformSettings settings;
  settings.printer = folder.path("LPT1.PRN");
  // The temporary stream closes at the end of this statement, so the earlier text is in the file
  // before the port opens it.
  std::ofstream(settings.printer, std::ios::binary) << "earlier";
  {
    PrinterPort port(settings, 4);
    // The hex escape ends at L, which is no hex digit, so the string starts with a single ESC
    // byte.
    for (char c : std::string("\x1bL06 bytes"))
      EXPECT_EQ(port.print_character(static_cast<uint8_t>(c)), printer_status::kReady);
    // Closed before the file is read, so that bytes still held by the port have been written and
    // the final status is known.
    EXPECT_EQ(port.close(), printer_status::kReady);
  }
  EXPECT_EQ(read_file(settings.printer), "earlier\x1bL06 bytes");
}

// A printer setting with the status its failure must give. The target is a path, or a command when
// it starts with a bar.
struct TargetCase {
  const char* name;
  std::string target;
  uint8_t status;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class FailingPrinterTarget : public ::testing::TestWithParam<TargetCase> {};

// A failure may surface only when collected bytes are really written, so up to 64 are sent and
// then drain forces out what is left. The extra byte at the end checks that the failed status
// sticks.
TEST_P(FailingPrinterTarget, GivesItsStatusAndKeepsItForEveryLaterByte) {
  PlatformSettings settings;
  settings.printer = GetParam().target;
  PrinterPort port(settings, 8);
  uint8_t status = printer_status::kReady;
  for (int i = 0; i < 64 && !printer_failed(status); ++i) status = port.print_character('x');
  if (!printer_failed(status)) status = port.drain();
  EXPECT_EQ(status, GetParam().status);
  EXPECT_EQ(port.print_character('y'), GetParam().status);
}

// The first three targets can't be opened for writing: a missing folder, a missing device and a
// directory. /dev/full opens normally but refuses each write for lack of space, which is reported
// as paper out. A command made only of blanks counts as no printer.
INSTANTIATE_TEST_SUITE_P(
    Targets, FailingPrinterTarget,
    ::testing::Values(TargetCase{"MissingFolder", "/nonexistent-folder/LPT1.PRN",
                                 printer_status::kNotResponding},
                      TargetCase{"MissingDevice", "/dev/zenqaro-no-such-printer",
                                 printer_status::kNotResponding},
                      TargetCase{"AFolder", "/tmp", printer_status::kNotResponding},
                      TargetCase{"FullDisk", "/dev/full", printer_status::kPaperOut},
                      TargetCase{"EmptyCommand", "|  ", printer_status::kNotResponding}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// The very first byte must report the failure itself, with no drain or close needed to bring it
// out.
TEST(PrinterPort, FirstByteToAMissingPrinterFailsAtOnce) {
  PlatformSettings settings;
  settings.printer = "/nonexistent-folder/LPT1.PRN";
  PrinterPort port(settings);
  EXPECT_EQ(port.print_character('x'), printer_status::kNotResponding);
}

TEST(PrinterPort, PipesToACommand) {
  TempFolder folder;
  PlatformSettings settings;
  // The quotes keep the path one word for the shell.
  settings.printer = "|cat > '" + folder.path("SPOOL") + "'";
  {
    PrinterPort port(settings);
    for (char c : std::string("spooled")) port.print_character(static_cast<uint8_t>(c));
    // The read below relies on close having waited for the command to finish writing its file.
    EXPECT_EQ(port.close(), printer_status::kReady);
  }
  EXPECT_EQ(read_file(folder.path("SPOOL")), "spooled");
  // The command takes all its input and only then fails, so the error can't show on the byte
  // written and must come from the exit status at close.
  settings.printer = "|cat > /dev/null; exit 3";
  PrinterPort failing(settings);
  failing.print_character('x');
  EXPECT_EQ(failing.close(), printer_status::kNotResponding);
}

// ---- The BIOS print-screen -----------------------------------------------------------------

class Recorder : public PrinterBios {
 public:
  // Index of the byte that gets the failing status, counted from 0. The default is never reached.
  size_t fail_at = SIZE_MAX;
  std::string bytes;
  uint8_t print_character(uint8_t byte) override {
    // Compared before the byte is appended, so the failing byte is still recorded as having been
    // sent.
    const bool fail = bytes.size() == fail_at;
    bytes += static_cast<char>(byte);
    return fail ? printer_status::kNotResponding : printer_status::kReady;
  }
};

TEST(BiosPrintScreen, PrintsTheTextRowsWithoutTrailingBlanks) {
  TextScreen screen;
  screen.locate(1, 1);
  screen.write("HORARY CHART   ");
  screen.locate(2, 78);
  screen.write("END");  // the whole row, ending in its last column
  PrintScreenRequest request = PrintScreenRequest::for_text_screen(screen);
  // A NUL cell must print as a space, so this row comes out as a space and an A, with the
  // remaining 78 blanks dropped.
  std::string row3(80, ' ');
  row3[0] = '\0';
  row3[1] = 'A';
  request.set_text_row(3, row3);
  Recorder printer;
  PrintScreenStatus status;
  const PrintScreenResult result = bios_print_screen(request, printer, status);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  // Blanks are cut only at the end of a row: the 77 in front of END stay because the row's last
  // column is in use.
  std::string expected = "\r\nHORARY CHART\r\n" + std::string(77, ' ') + "END\r\n A\r\n";
  for (int row = 4; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(printer.bytes, expected);
  EXPECT_EQ(status.value(), PrintScreenStatus::kIdle);
}

// Bytes 0 and 1 are the opening line break, so index 4 is the C of the text. It is sent, its
// status fails, and nothing may follow it.
TEST(BiosPrintScreen, StopsAtAFailingStatusAndMarksTheError) {
  PrintScreenRequest request;
  request.set_text_row(1, "ASCENDANT");
  Recorder printer;
  printer.fail_at = 4;
  PrintScreenStatus status;
  const PrintScreenResult result = bios_print_screen(request, printer, status);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(printer.bytes, "\r\nASC");
  EXPECT_EQ(status.value(), PrintScreenStatus::kError);
  // An error left behind does not block the next print-screen.
  printer.fail_at = SIZE_MAX;
  // The recorder keeps its bytes from the first run, so the failure index has to be moved out of
  // reach for this one to finish.
  EXPECT_EQ(bios_print_screen(request, printer, status).outcome, PrintScreenOutcome::text_printed);
}

// The busy mark is set by hand, standing for a print-screen already under way. The request must be
// dropped before even the opening line break goes out.
TEST(BiosPrintScreen, IgnoresARequestWhileBusy) {
  Recorder printer;
  PrintScreenStatus status;
  status.set(PrintScreenStatus::kBusy);
  EXPECT_EQ(bios_print_screen(PrintScreenRequest(), printer, status).outcome,
            PrintScreenOutcome::ignored_busy);
  EXPECT_TRUE(printer.bytes.empty());
}

// ---- The rendezvous ------------------------------------------------------------------------

TEST(PrintScreenRendezvous, IsInTheRuntimeFolderElseInTmpPerUser) {
  // Only an absolute runtime folder is used. An empty or relative one falls back to a folder in
  // /tmp with the user id in its name, so users don't share it.
  EXPECT_EQ(print_screen_rendezvous_in("/run/user/1000", 1000).socket_path,
            "/run/user/1000/zenqaro/print-screen");
  EXPECT_EQ(print_screen_rendezvous_in("", 1000).socket_path, "/tmp/zenqaro-1000/print-screen");
  EXPECT_EQ(print_screen_rendezvous_in("relative/dir", 42).folder, "/tmp/zenqaro-42");
}

// The folder must be closed to group and others. One found with wider permissions is refused and
// not repaired, since others may already have put something in it.
TEST(PrintScreenRendezvous, FolderIsCreatedPrivateAndAnOpenOneIsRefused) {
  TempFolder folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path(), ::geteuid());
  prepare_rendezvous_folder(rendezvous);
  struct stat st {};
  // lstat describes the entry itself, so a link here would not pass for the folder it points to.
  ASSERT_EQ(::lstat(rendezvous.folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(rendezvous_folder_is_private(rendezvous));
  ASSERT_EQ(::chmod(rendezvous.folder.c_str(), 0770), 0);
  EXPECT_FALSE(rendezvous_folder_is_private(rendezvous));
  EXPECT_THROW(prepare_rendezvous_folder(rendezvous), std::runtime_error);
}

TEST(PrintScreenRendezvous, ALinkInPlaceOfTheFolderIsRefused) {
  TempFolder folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path(), ::geteuid());
  // The link's target is a folder with mode 0700 owned by this user, so its permissions give no
  // ground for refusal and only the link itself is left.
  ASSERT_EQ(::mkdir(folder.path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(folder.path("elsewhere").c_str(), rendezvous.folder.c_str()), 0);
  EXPECT_THROW(prepare_rendezvous_folder(rendezvous), std::runtime_error);
  EXPECT_FALSE(HandlerConnection::connect_to(rendezvous));
}

// The rendezvous folder isn't even created here, so this covers the plain case of nothing to
// connect to. The unused rows still give one line break each.
TEST(RaisePrintScreen, WithNoHandlerTheBiosPrintsTheTextScreenHere) {
  TempFolder folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path(), ::geteuid());
  PlatformSettings settings;
  settings.printer = folder.path("LPT1.PRN");
  PrintScreenRequest request = PrintScreenRequest::for_graphics(6, 640, 200);
  request.set_text_row(1, "WHEEL");
  const PrintScreenResult result = raise_print_screen(request, settings, rendezvous);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::text_printed);
  EXPECT_FALSE(result.by_resident_handler);
  std::string expected = "\r\nWHEEL\r\n";
  for (int row = 2; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(read_file(settings.printer), expected);
}

// Binding creates the socket file and closing the descriptor doesn't remove it. Connecting to it
// is then refused, which must lead to the BIOS routine and not to an error.
TEST(RaisePrintScreen, AStaleSocketCountsAsNoHandler) {
  TempFolder folder;
  const Rendezvous rendezvous = print_screen_rendezvous_in(folder.path(), ::geteuid());
  prepare_rendezvous_folder(rendezvous);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, rendezvous.socket_path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  EXPECT_EQ(read_print_screen_vector(rendezvous), kBiosPrintScreen);
  PlatformSettings settings;
  // The unopenable printer makes the BIOS routine's own failure visible in the result.
  settings.printer = "/nonexistent-folder/LPT1.PRN";
  const PrintScreenResult result = raise_print_screen(PrintScreenRequest(), settings, rendezvous);
  EXPECT_EQ(result.outcome, PrintScreenOutcome::printer_stopped);
  EXPECT_EQ(result.printer_status, printer_status::kNotResponding);
  EXPECT_FALSE(result.by_resident_handler);
}

}  // namespace
}  // namespace zenqaro
