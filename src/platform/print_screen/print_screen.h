// The stand-in PC's print-screen service: the request a program raises with SHIFT-PrtSc (what
// the handler needs of the video BIOS and the text screen), the printer BIOS with its status
// byte, the print-screen status byte, the BIOS's own text print-screen, and the interrupt vector
// of print-screen, which is a per-user rendezvous (a Unix-domain socket in a folder only the
// user can enter) where a resident handler such as grdump listens.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/printer.h"
#include "platform/machine/text_screen.h"

namespace zenqaro {

// ---- The video BIOS as the print-screen handler sees it ------------------------------------

// The video modes a print-screen handler tells apart: 6 is the 640x200 two-colour screen, 4 and
// 5 the 320x200 four-colour ones; every other number (3 for the 80-column text screen) is a
// screen the graphics dump leaves to the BIOS.
inline constexpr int kVideoModeText = 3;
inline constexpr int kVideoModeFourColour = 4;
inline constexpr int kVideoModeFourColourGrey = 5;
inline constexpr int kVideoModeTwoColour = 6;

// The video BIOS services a handler uses: get-mode and read-dot.
class VideoBios {
 public:
  virtual ~VideoBios() = default;
  virtual int video_mode() const = 0;
  // The colour number of the dot at (column, row); 0 outside the screen.
  virtual int read_dot(int column, int row) const = 0;
};

// ---- The request ---------------------------------------------------------------------------

// What a print-screen request carries of the machine that raised it: the video mode, the
// graphics screen's dots (colour numbers, row by row) and the 25 rows of the text screen, so
// that the handler or the BIOS can print whichever the mode calls for.
class PrintScreenRequest : public VideoBios {
 public:
  static constexpr int kMaxWidth = 720;
  static constexpr int kMaxHeight = 350;
  static constexpr int kMaxColour = 15;
  static constexpr int kTextRows = TextScreen::kRows;
  static constexpr int kTextColumns = TextScreen::kColumns;

  // A text-mode request with a blank text screen.
  PrintScreenRequest();
  // A request for a text screen: mode 3, its 25 rows.
  static PrintScreenRequest for_text_screen(const TextScreen& screen);
  // A graphics request of the given mode with a blank screen of width x height dots (at most
  // 720 x 350) and a blank text screen. Throws std::invalid_argument for a larger screen.
  static PrintScreenRequest for_graphics(int mode, int width, int height);

  int video_mode() const override { return mode_; }
  void set_video_mode(int mode) { mode_ = mode & 0xFF; }
  int width() const { return width_; }
  int height() const { return height_; }
  int read_dot(int column, int row) const override;
  // Sets a dot (colour 0..15); a dot outside the screen is left alone.
  void set_dot(int column, int row, int colour);

  // Text row 1..25, 80 bytes of the PC's character set.
  const std::string& text_row(int row) const { return text_[static_cast<size_t>(row - 1)]; }
  // Sets a text row; it is cut or padded with blanks to 80 bytes.
  void set_text_row(int row, std::string_view text);
  void set_text_screen(const TextScreen& screen);

  bool operator==(const PrintScreenRequest& other) const;

 private:
  int mode_ = kVideoModeText;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> dots_;
  std::vector<std::string> text_;
};

// ---- The wire format of a request and its answer -------------------------------------------
//
// A request is one frame:
//   "ZQPS"  magic
//   1       format version
//   mode    one byte
//   width   two bytes, little-endian, 0..720
//   height  two bytes, little-endian, 0..350
//   text    25 x 80 bytes
//   dots    width x height colour numbers, two to a byte (high nibble first; an odd count ends
//           with a low nibble of 0)
// Nothing may follow. The frame's whole length is fixed by width and height, so a decoder knows
// at once whether what it got is complete.
inline constexpr size_t kRequestHeaderSize = 4 + 1 + 1 + 2 + 2;
inline constexpr size_t kMaxRequestSize =
    kRequestHeaderSize + PrintScreenRequest::kTextRows * PrintScreenRequest::kTextColumns +
    (PrintScreenRequest::kMaxWidth * PrintScreenRequest::kMaxHeight + 1) / 2;

std::string encode_request(const PrintScreenRequest& request);
// The request of a frame; nothing for a frame that is truncated, too long, of another format or
// with a screen larger than 720 x 350.
std::optional<PrintScreenRequest> decode_request(std::span<const uint8_t> frame);
// The whole frame's length told by its header (at least the header must be there); nothing when
// the header is not that of a request. Lets a reader know how much to wait for.
std::optional<size_t> request_frame_size(std::span<const uint8_t> header);

// How a print-screen request ended.
enum class PrintScreenOutcome : uint8_t {
  dumped = 'D',           // the resident handler printed the graphics screen
  printer_stopped = 'S',  // the printer's status stopped the output part way
  ignored_busy = 'B',     // a print-screen was already in progress: the request was ignored
  text_printed = 'T',     // the BIOS printed the text screen (no handler, or chained to it)
  refused = 'R',          // the handler refused a malformed request
  no_answer = 'N',        // a handler holds the vector but did not answer in time
};
// A short description for messages and logs ("dumped", "ignored, busy", ...).
std::string_view describe(PrintScreenOutcome outcome);

struct PrintScreenResult {
  PrintScreenOutcome outcome = PrintScreenOutcome::no_answer;
  uint8_t printer_status = 0;  // the last printer status byte seen
  bool by_resident_handler = false;  // false when the BIOS handled it in the caller's process
  bool operator==(const PrintScreenResult&) const = default;
};
// The answer frame: "ZQPA", the outcome byte, the printer status byte.
std::string encode_answer(const PrintScreenResult& result);
std::optional<PrintScreenResult> decode_answer(std::span<const uint8_t> frame);
inline constexpr size_t kAnswerSize = 6;

// ---- The printer BIOS ----------------------------------------------------------------------

// The status byte the printer BIOS returns after each character, as the PC's does.
namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01;
inline constexpr uint8_t kIoError = 0x08;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kAcknowledge = 0x40;
inline constexpr uint8_t kNotBusy = 0x80;
// A printer that took the character.
inline constexpr uint8_t kReady = kNotBusy | kSelected;
// A target that cannot be opened, or a write that fails for any reason but a full disk.
inline constexpr uint8_t kNotResponding = kTimeOut;
// A target whose disk is full or whose file may grow no further.
inline constexpr uint8_t kPaperOut = kOutOfPaper | kIoError;
}  // namespace printer_status

// Print-character of the printer BIOS: prints one byte, returns the status byte.
class PrinterBios {
 public:
  virtual ~PrinterBios() = default;
  virtual uint8_t print_character(uint8_t byte) = 0;
  // Waits until every character printed so far has reached the printer and returns the status;
  // a print-out ends with it, before it lets the next one begin.
  virtual uint8_t drain() { return printer_status::kReady; }
};

// LPT1 of the stand-in PC as the printer BIOS drives it, on the target of the settings (a file
// or device path, appended, or "|command"). The target is opened at the first character. Bytes
// are gathered and written in blocks; a block that fails to be written sets the failure status,
// which the character that caused the write returns, and so does every later one, with nothing
// more written: output stops at the first failure that is known, as it does on a PC.
class PrinterPort : public PrinterBios {
 public:
  explicit PrinterPort(PlatformSettings settings, size_t block_size = 4096);
  ~PrinterPort() override;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  uint8_t print_character(uint8_t byte) override;
  // Writes what is gathered; returns the status.
  uint8_t drain() override;
  // Flushes and closes the target; returns the status. A pipe's command ending with a failure
  // is a printer that timed out.
  uint8_t close();
  uint8_t status() const { return status_; }

 private:
  bool open_target();
  uint8_t write_block();

  PlatformSettings settings_;
  size_t block_size_;
  std::string block_;
  int fd_ = -1;
  std::unique_ptr<ByteSink> pipe_;
  bool opened_ = false;
  uint8_t status_ = printer_status::kReady;
};

// Whether a printer status byte stops a print-out: time-out, bit 2 or out of paper.
inline constexpr uint8_t kPrinterFailureMask = 0x25;
inline constexpr bool printer_failed(uint8_t status) { return (status & kPrinterFailureMask) != 0; }

// ---- The print-screen status byte and the BIOS handler -------------------------------------

// The BIOS print-screen status byte: 0 idle (or done), 1 a print-screen in progress, FFh the
// last one ended with a printer error. Taking it is one atomic step, so that two requests can
// never both find it idle.
class PrintScreenStatus {
 public:
  static constexpr uint8_t kIdle = 0;
  static constexpr uint8_t kBusy = 1;
  static constexpr uint8_t kError = 0xFF;
  // Sets the byte to busy; false (and nothing changed) when it was busy already.
  bool try_begin() {
    uint8_t now = value_.load();
    do {
      if (now == kBusy) return false;
    } while (!value_.compare_exchange_weak(now, kBusy));
    return true;
  }
  void set(uint8_t value) { value_.store(value); }
  uint8_t value() const { return value_.load(); }

 private:
  std::atomic<uint8_t> value_{kIdle};
};

// The BIOS's own print-screen: whatever the video mode, prints the text screen's 25 rows on the
// printer: CR LF, then each row with its trailing blanks left off and CR LF after it. Byte 0
// prints as a blank. The printer is drained at the end. Stops at the first failing printer
// status, leaving the status byte FFh; a request while busy is ignored.
PrintScreenResult bios_print_screen(const PrintScreenRequest& request, PrinterBios& printer,
                                    PrintScreenStatus& status);

// ---- The interrupt vector: the per-user rendezvous -----------------------------------------

// A far address of the PC: segment and offset.
struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool operator==(const FarAddress&) const = default;
};
// Where the vector points while no resident handler holds it: the BIOS's print-screen.
inline constexpr uint16_t kBiosSegment = 0xF000;
inline constexpr FarAddress kBiosPrintScreen{kBiosSegment, 0xFF54};

// The rendezvous: a folder only this user can enter (mode 0700) and the socket in it.
struct Rendezvous {
  std::string folder;
  std::string socket_path;
};
// The rendezvous of this user: $XDG_RUNTIME_DIR/zenqaro when XDG_RUNTIME_DIR names an absolute
// folder, else /tmp/zenqaro-UID. The socket is "print-screen" in it. Computes the names only.
Rendezvous print_screen_rendezvous();
Rendezvous print_screen_rendezvous_in(const std::string& runtime_dir, uid_t uid);

// Creates the rendezvous folder with mode 0700 when it is missing, and checks that it is a real
// folder (not a link) of this user that nobody else may enter. Throws std::runtime_error with a
// clear reason otherwise.
void prepare_rendezvous_folder(const Rendezvous& rendezvous);
// True when the folder exists, is a real folder of this user and is closed to others: only then
// is a socket in it trusted.
bool rendezvous_folder_is_private(const Rendezvous& rendezvous);

// How a client reaches a handler: connects, checks that the other end runs as this user, and
// gives the connected socket (closed by the destructor). Nothing when no handler listens there
// (no socket, or a stale one that refuses the connection) or the folder is not private.
class HandlerConnection {
 public:
  static std::optional<HandlerConnection> connect_to(const Rendezvous& rendezvous);
  ~HandlerConnection();
  HandlerConnection(HandlerConnection&& other) noexcept;
  HandlerConnection& operator=(HandlerConnection&&) = delete;
  HandlerConnection(const HandlerConnection&) = delete;
  int fd() const { return fd_; }

 private:
  explicit HandlerConnection(int fd) : fd_(fd) {}
  int fd_;
};

// The vector query: a frame of "ZQPV" that a live handler answers with "ZQPV", its far address
// (offset, segment) and its process id, each little-endian.
inline constexpr std::string_view kVectorQuery = "ZQPV";
inline constexpr size_t kVectorAnswerSize = 12;
std::string encode_vector_answer(FarAddress address, pid_t handler_pid);

// Reads the print-screen vector: the BIOS's address while no live handler answers at the
// rendezvous, else the handler's own. A handler that holds the socket but does not answer in
// time still holds the vector; it is reported at segment 0.
FarAddress read_print_screen_vector(const Rendezvous& rendezvous);
// The process id of the live handler, if one answers (for tools and tests that stop it).
std::optional<pid_t> live_handler_pid(const Rendezvous& rendezvous);

// Raises the print-screen request, as SHIFT-PrtSc does: a live handler at this user's
// rendezvous gets it and answers when it is done; with no handler there the BIOS's own
// print-screen prints the text screen on the printer of the settings, in this process.
PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings);
PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings,
                                     const Rendezvous& rendezvous);

// Socket helpers shared by the client and the handler: whole reads and writes that give up at
// the deadline of the socket's time-outs. False on failure or end of data.
bool send_all(int fd, std::string_view bytes);
bool receive_exactly(int fd, void* buffer, size_t size);
// Sets receive and send time-outs on a socket.
void set_socket_timeouts(int fd, int receive_ms, int send_ms);
// The user id of the process at the other end of a Unix-domain socket.
std::optional<uid_t> peer_uid(int fd);

}  // namespace zenqaro
