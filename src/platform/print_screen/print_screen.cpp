// The print-screen service of the stand-in PC on Linux: requests over a Unix-domain socket in a
// folder of the user's own, the printer BIOS on the printer target, and the BIOS's text
// print-screen.
#include "platform/print_screen/print_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr std::string_view kRequestMagic = "ZQPS";
constexpr std::string_view kAnswerMagic = "ZQPA";
constexpr uint8_t kFormatVersion = 1;
// Rows travel at their full width, blanks included, so the text part of a frame has one fixed size
// and the dots start at a fixed place.
constexpr size_t kTextBytes =
    static_cast<size_t>(PrintScreenRequest::kTextRows) * PrintScreenRequest::kTextColumns;

// How long a client waits: to send its request, and for the handler's answer (a dump on a slow
// printer takes a while; the PC waited for it too).
constexpr int kSendTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 60000;
constexpr int kVectorTimeoutMs = 2000;

// A negative descriptor stands for none, as in a connection that has been moved from.
void close_quietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// Low byte first: D0h 02h gives 2D0h, which is 720. The caller must know that at + 1 lies inside
// bytes.
uint16_t read_u16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The counterpart of read_u16(): 720 goes out as D0h 02h. Bits above the lowest 16 are dropped, so
// wider values need two calls.
void append_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

bool starts_with(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Two dots share a byte, rounded up: 3 x 3 dots are 9 and take 5 bytes.
size_t packed_dot_bytes(size_t width, size_t height) { return (width * height + 1) / 2; }

}  // namespace

// ---- The request ---------------------------------------------------------------------------

PrintScreenRequest::PrintScreenRequest()
    : text_(kTextRows, std::string(kTextColumns, ' ')) {}

PrintScreenRequest PrintScreenRequest::for_text_screen(const TextScreen& screen) {
  PrintScreenRequest request;
  request.set_text_screen(screen);
  return request;
}

// Sizes are checked before the dots are allocated, and a negative or too large one throws. A size
// of 0 is allowed and leaves no dots, only text.
PrintScreenRequest PrintScreenRequest::for_graphics(int mode, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxWidth || height > kMaxHeight)
    throw std::invalid_argument("a print-screen request holds at most 720 x 350 dots");
  PrintScreenRequest request;
  request.set_video_mode(mode);
  request.width_ = width;
  request.height_ = height;
  request.dots_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return request;
}

// Dots outside the picture read as 0, so a caller may run past the edges without a check of its
// own.
int PrintScreenRequest::read_dot(int column, int row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
  return dots_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
}

// Dots outside the picture are ignored. The colour is masked because encode_request() packs two
// dots to a byte and needs each to fit in four bits.
void PrintScreenRequest::set_dot(int column, int row, int colour) {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
  dots_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
      static_cast<uint8_t>(colour & kMaxColour);
}

// A row is cut or padded to exactly kTextColumns characters. encode_request() adds rows without a
// length, so any other size would shift all that follows in the frame.
void PrintScreenRequest::set_text_row(int row, std::string_view text) {
  if (row < 1 || row > kTextRows) return;
  std::string line(text.substr(0, kTextColumns));
  line.resize(kTextColumns, ' ');
  text_[static_cast<size_t>(row - 1)] = std::move(line);
}

void PrintScreenRequest::set_text_screen(const TextScreen& screen) {
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line(kTextColumns, ' ');
    // Only the character of a cell is taken; its colour does not reach the request.
    for (int column = 1; column <= kTextColumns; ++column)
      line[static_cast<size_t>(column - 1)] = static_cast<char>(screen.cell(row, column).ch);
    set_text_row(row, line);
  }
}

bool PrintScreenRequest::operator==(const PrintScreenRequest& other) const {
  return mode_ == other.mode_ && width_ == other.width_ && height_ == other.height_ &&
         dots_ == other.dots_ && text_ == other.text_;
}

// ---- Wire format ---------------------------------------------------------------------------

std::string encode_request(const PrintScreenRequest& request) {
  const size_t width = static_cast<size_t>(request.width());
  const size_t height = static_cast<size_t>(request.height());
  std::string out;
  out.reserve(kRequestHeaderSize + kTextBytes + packed_dot_bytes(width, height));
  // The header is the magic (bytes 0 to 3), the version (4), the mode (5), the width (6 and 7) and
  // the height (8 and 9). request_frame_size() and decode_request() read at these offsets, so a
  // change here must be made there too.
  out += kRequestMagic;
  out += static_cast<char>(kFormatVersion);
  out += static_cast<char>(request.video_mode());
  append_u16(out, static_cast<unsigned>(width));
  append_u16(out, static_cast<unsigned>(height));
  for (int row = 1; row <= PrintScreenRequest::kTextRows; ++row) out += request.text_row(row);
  // Holds the first dot of a pair until the second comes; -1 means none, since 0 is a colour. It
  // is not reset between rows: at width 3 the last dot of the first row shares a byte with the
  // first dot of the second.
  int pending = -1;
  for (int y = 0; y < request.height(); ++y) {
    for (int x = 0; x < request.width(); ++x) {
      const int dot = request.read_dot(x, y);
      if (pending < 0) {
        pending = dot;
      } else {
        out += static_cast<char>((pending << 4) | dot);
        pending = -1;
      }
    }
  }
  // With an odd number of dots the last one has the high nibble to itself; the low nibble stays 0,
  // as decode_request() demands.
  if (pending >= 0) out += static_cast<char>(pending << 4);
  return out;
}

// Needs only the header, so a receiver can learn from it how long the whole frame is. The length
// is tested first because the later tests index into the header, and the limits on width and
// height bound the size that can be returned.
std::optional<size_t> request_frame_size(std::span<const uint8_t> header) {
  if (header.size() < kRequestHeaderSize || !starts_with(header, kRequestMagic) ||
      header[4] != kFormatVersion)
    return std::nullopt;
  const size_t width = read_u16(header, 6);
  const size_t height = read_u16(header, 8);
  if (width > PrintScreenRequest::kMaxWidth || height > PrintScreenRequest::kMaxHeight)
    return std::nullopt;
  return kRequestHeaderSize + kTextBytes + packed_dot_bytes(width, height);
}

std::optional<PrintScreenRequest> decode_request(std::span<const uint8_t> frame) {
  const std::optional<size_t> size = request_frame_size(frame);
  // The frame must have exactly the size its header gives; this is what keeps the reads of text
  // and dots below inside it.
  if (!size || frame.size() != *size) return std::nullopt;
  const int width = read_u16(frame, 6);
  const int height = read_u16(frame, 8);
  // Cannot throw for its size: both numbers are unsigned on the wire and request_frame_size() has
  // checked them against the same limits.
  PrintScreenRequest request = PrintScreenRequest::for_graphics(frame[5], width, height);
  size_t at = kRequestHeaderSize;
  for (int row = 1; row <= PrintScreenRequest::kTextRows; ++row) {
    request.set_text_row(row, std::string_view(reinterpret_cast<const char*>(frame.data() + at),
                                               PrintScreenRequest::kTextColumns));
    at += PrintScreenRequest::kTextColumns;
  }
  const size_t dots = static_cast<size_t>(width) * static_cast<size_t>(height);
  // With a width of 0 there are no dots, so the divisions by width are not reached.
  for (size_t i = 0; i < dots; ++i) {
    // Even dots are in the high nibble, odd ones in the low. At width 3, dot 4 is the high nibble
    // of byte 2 and lands in column 1, row 1.
    const uint8_t byte = frame[at + i / 2];
    const int colour = (i % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    request.set_dot(static_cast<int>(i % static_cast<size_t>(width)),
                    static_cast<int>(i / static_cast<size_t>(width)), colour);
  }
  // The padding nibble of an odd count must be 0: one screen has one frame.
  if (dots % 2 == 1 && (frame[frame.size() - 1] & 0x0F) != 0) return std::nullopt;
  return request;
}

std::string_view describe(PrintScreenOutcome outcome) {
  switch (outcome) {
    case PrintScreenOutcome::dumped: return "dumped";
    case PrintScreenOutcome::printer_stopped: return "stopped by the printer";
    case PrintScreenOutcome::ignored_busy: return "ignored, busy";
    case PrintScreenOutcome::text_printed: return "text screen printed";
    case PrintScreenOutcome::refused: return "refused";
    case PrintScreenOutcome::no_answer: return "no answer";
  }
  // Reached only by a value outside the enumeration, such as one cast from a byte.
  return "unknown";
}

// Four bytes of magic, then the outcome and the printer status. The last member of the result is
// not sent; decode_answer() sets it to true.
std::string encode_answer(const PrintScreenResult& result) {
  std::string out(kAnswerMagic);
  out += static_cast<char>(result.outcome);
  out += static_cast<char>(result.printer_status);
  return out;
}

std::optional<PrintScreenResult> decode_answer(std::span<const uint8_t> frame) {
  if (frame.size() != kAnswerSize || !starts_with(frame, kAnswerMagic)) return std::nullopt;
  const auto outcome = static_cast<PrintScreenOutcome>(frame[4]);
  // Lists the known outcomes one by one so that any other byte is rejected; a new outcome must be
  // added here as well as in describe().
  switch (outcome) {
    case PrintScreenOutcome::dumped:
    case PrintScreenOutcome::printer_stopped:
    case PrintScreenOutcome::ignored_busy:
    case PrintScreenOutcome::text_printed:
    case PrintScreenOutcome::refused:
    case PrintScreenOutcome::no_answer:
      return PrintScreenResult{outcome, frame[5], true};
  }
  return std::nullopt;
}

// The answer repeats the query, then gives offset, segment and process id, the id as two 16-bit
// halves with the low one first: 70000 is sent as 1170h and 1. query_vector() reads them at
// offsets 4, 6, 8 and 10.
std::string encode_vector_answer(FarAddress address, pid_t handler_pid) {
  std::string out(kVectorQuery);
  append_u16(out, address.offset);
  append_u16(out, address.segment);
  const auto pid = static_cast<uint32_t>(handler_pid);
  append_u16(out, pid & 0xFFFF);
  append_u16(out, pid >> 16);
  return out;
}

// ---- The printer BIOS ----------------------------------------------------------------------

PrinterPort::PrinterPort(PlatformSettings settings, size_t block_size)
    : settings_(std::move(settings)), block_size_(block_size == 0 ? 1 : block_size) {}

// Writes out what is still held and closes the target. An exception leaving a destructor would end
// the program, so it stops here.
PrinterPort::~PrinterPort() {
  try {
    close();
  } catch (...) {
    // The status of the last print-out has been returned already.
  }
}

bool PrinterPort::open_target() {
  // Set before the attempt, so a target that fails to open is not tried again for each character.
  opened_ = true;
  const std::string& target = settings_.printer;
  // A leading | means a pipe opened by open_printer(); other names are opened as files or devices
  // below.
  if (!target.empty() && target[0] == '|') {
    try {
      pipe_ = open_printer(settings_);
    } catch (const IoError&) {
      return false;
    }
    return true;
  }
  if (target.empty()) return false;
  // As LPT1 of the program: appended; a device that is not there is no printer rather than a
  // new file among the devices; a FIFO without a reader is a printer that is off.
  ::signal(SIGPIPE, SIG_IGN);
  const int create = target.rfind("/dev/", 0) == 0 ? 0 : O_CREAT;
  const int fd = ::open(target.c_str(),
                        O_WRONLY | O_APPEND | create | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  struct stat st {};
  // O_NONBLOCK was wanted only for the open, where a FIFO without a reader then fails instead of
  // waiting. It is taken off again so that writes wait for a slow printer rather than fail with
  // EAGAIN.
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

uint8_t PrinterPort::write_block() {
  // An empty block does not open the target, so draining an unused port creates no file. A failure
  // stays in status_, and later calls return it without writing.
  if (block_.empty() || printer_failed(status_)) return status_;
  if (!opened_ && !open_target()) {
    block_.clear();
    status_ = printer_status::kNotResponding;
    return status_;
  }
  if (pipe_) {
    try {
      pipe_->write(block_);
    } catch (const IoError&) {
      status_ = printer_status::kNotResponding;
    }
  } else if (fd_ < 0) {
    // Reached after close(): opened_ stays true, so the port does not open its target a second
    // time.
    status_ = printer_status::kNotResponding;
  } else {
    std::string_view rest = block_;
    // write() may take only part of the block: if it takes 600 of 1024 bytes, the next turn sends
    // the other 424.
    while (!rest.empty()) {
      const ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      // A full disk, a file at its size limit and a used-up quota are reported as paper out; other
      // errors count as a printer that does not respond.
      if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) {
        status_ = printer_status::kPaperOut;
        break;
      }
      if (n <= 0) {
        status_ = printer_status::kNotResponding;
        break;
      }
      rest.remove_prefix(static_cast<size_t>(n));
    }
  }
  // Cleared after a failure too, so the unwritten rest is dropped and not sent again.
  block_.clear();
  return status_;
}

uint8_t PrinterPort::print_character(uint8_t byte) {
  if (printer_failed(status_)) return status_;
  block_ += static_cast<char>(byte);
  // The first character opens the printer, so that a printer that is not there stops the
  // print-out at once; later ones are written in blocks.
  if (!opened_ || block_.size() >= block_size_) return write_block();
  return status_;
}

uint8_t PrinterPort::drain() { return write_block(); }

// Writes the held bytes before closing anything. A pipe or file may report its failure only at the
// close, so that counts too, but an earlier failure is kept. A second call finds nothing open and
// returns the same status, so the destructor may follow an explicit close.
uint8_t PrinterPort::close() {
  const uint8_t status = drain();
  if (pipe_) {
    try {
      pipe_->close();
    } catch (const IoError&) {
      if (!printer_failed(status_)) status_ = printer_status::kNotResponding;
    }
    pipe_.reset();
  }
  if (fd_ >= 0) {
    // On Linux the descriptor is gone even when close() is interrupted, so EINTR is no failure and
    // the call must not be repeated.
    if (::close(fd_) != 0 && errno != EINTR && !printer_failed(status_))
      status_ = printer_status::kNotResponding;
    fd_ = -1;
  }
  return printer_failed(status) ? status : status_;
}

// ---- The BIOS print-screen -----------------------------------------------------------------

PrintScreenResult bios_print_screen(const PrintScreenRequest& request, PrinterBios& printer,
                                    PrintScreenStatus& status) {
  PrintScreenResult result{PrintScreenOutcome::ignored_busy, 0, false};
  // Nothing is printed and the status byte is left alone, as it belongs to the print-screen in
  // progress.
  if (!status.try_begin()) return result;
  result.outcome = PrintScreenOutcome::text_printed;
  auto send = [&](uint8_t byte) {
    result.printer_status = printer.print_character(byte);
    return !printer_failed(result.printer_status);
  };
  auto send_line_end = [&] { return send('\r') && send('\n'); };
  bool ok = send_line_end();
  for (int row = 1; ok && row <= PrintScreenRequest::kTextRows; ++row) {
    const std::string& text = request.text_row(row);
    // Both blanks and NULs count as trailing: a row of A, NUL, B, NUL and blanks has length 3 and
    // prints as A, blank, B.
    const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    const size_t length = end == std::string::npos ? 0 : end + 1;
    for (size_t i = 0; ok && i < length; ++i) {
      const auto ch = static_cast<uint8_t>(text[i]);
      ok = send(ch == 0 ? ' ' : ch);
    }
    ok = ok && send_line_end();
  }
  if (ok) {
    // The port may still hold the last characters, so their failure is seen only here.
    result.printer_status = printer.drain();
    ok = !printer_failed(result.printer_status);
  }
  if (!ok) result.outcome = PrintScreenOutcome::printer_stopped;
  // The byte must leave busy on success and on failure, or later requests would be ignored. The
  // error value does not block them, as try_begin() refuses only busy.
  status.set(ok ? PrintScreenStatus::kIdle : PrintScreenStatus::kError);
  return result;
}

// ---- The rendezvous ------------------------------------------------------------------------

Rendezvous print_screen_rendezvous_in(const std::string& runtime_dir, uid_t uid) {
  Rendezvous r;
  // Only an absolute folder is used: /run/user/1000 gives /run/user/1000/zenqaro/print-screen.
  // Otherwise user 1000 gets /tmp/zenqaro-1000/print-screen, with the number keeping users apart.
  if (!runtime_dir.empty() && runtime_dir[0] == '/')
    r.folder = runtime_dir + (runtime_dir.back() == '/' ? "" : "/") + "zenqaro";
  else
    r.folder = "/tmp/zenqaro-" + std::to_string(uid);
  r.socket_path = r.folder + "/print-screen";
  return r;
}

Rendezvous print_screen_rendezvous() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime ? runtime : "";
  struct stat st {};
  // A runtime folder that is not there is no runtime folder.
  if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) dir.clear();
  return print_screen_rendezvous_in(dir, ::geteuid());
}

namespace {

// Why a folder may not hold the rendezvous; empty when it may.
std::string folder_problem(const std::string& folder) {
  struct stat st {};
  // lstat() does not follow a symbolic link, so a link in the folder's place is reported as not a
  // folder, wherever it points.
  if (::lstat(folder.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  // Any permission for group or others is refused: mode 0750 leaves 050 under the mask.
  if ((st.st_mode & 077) != 0) return "other users may enter it (it must have mode 0700)";
  return {};
}

}  // namespace

void prepare_rendezvous_folder(const Rendezvous& rendezvous) {
  // A folder that exists already is accepted here; the check that follows decides whether its
  // owner and mode will do.
  if (::mkdir(rendezvous.folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot create the folder " + rendezvous.folder + ": " +
                             std::strerror(errno));
  const std::string problem = folder_problem(rendezvous.folder);
  if (!problem.empty())
    throw std::runtime_error("cannot use the folder " + rendezvous.folder + ": " + problem);
  // The name needs room for its ending NUL, so one that just fills sun_path is too long: with the
  // 108 bytes of Linux, 107 characters fit.
  if (rendezvous.socket_path.size() >= sizeof(sockaddr_un{}.sun_path))
    throw std::runtime_error("the socket name " + rendezvous.socket_path + " is too long");
}

bool rendezvous_folder_is_private(const Rendezvous& rendezvous) {
  return folder_problem(rendezvous.folder).empty();
}

// ---- Sockets -------------------------------------------------------------------------------

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE. A send time-out also ends as
    // false, perhaps with part of the bytes sent.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool receive_exactly(int fd, void* buffer, size_t size) {
  auto* at = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::recv(fd, at, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // 0 means that the peer has closed and -1 an error or a time-out. Either way the buffer may be
    // partly filled and must not be used.
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void set_socket_timeouts(int fd, int receive_ms, int send_ms) {
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. A time of 0
  // means waiting without limit.
  timeval receive{receive_ms / 1000, (receive_ms % 1000) * 1000};
  timeval send{send_ms / 1000, (send_ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
}

namespace {

std::optional<ucred> peer_credentials(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
    return std::nullopt;
  return cred;
}

}  // namespace

std::optional<uid_t> peer_uid(int fd) {
  const auto cred = peer_credentials(fd);
  if (!cred) return std::nullopt;
  return cred->uid;
}

std::optional<HandlerConnection> HandlerConnection::connect_to(const Rendezvous& rendezvous) {
  // A socket is trusted only in a folder that nobody else can enter.
  if (!rendezvous_folder_is_private(rendezvous)) return std::nullopt;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (rendezvous.socket_path.size() >= sizeof address.sun_path) return std::nullopt;
  // The + 1 copies the ending NUL, for which the size check above left room.
  std::memcpy(address.sun_path, rendezvous.socket_path.c_str(), rendezvous.socket_path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  const auto cred = rc == 0 ? peer_credentials(fd) : std::nullopt;
  // A failed connect has no credentials, so it takes the same way out as a peer running as another
  // user, and the descriptor is closed in both cases.
  if (!cred || cred->uid != ::geteuid()) {
    ::close(fd);
    return std::nullopt;
  }
  return HandlerConnection(fd);
}

HandlerConnection::~HandlerConnection() { close_quietly(fd_); }

// The source gives up its descriptor; otherwise both destructors would close it, and the second
// might hit a number already in use again.
HandlerConnection::HandlerConnection(HandlerConnection&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

namespace {

struct VectorAnswer {
  FarAddress address;
  pid_t pid = 0;
};

// Asks a live handler for its vector; nothing when none listens, segment 0 when something
// listens but does not answer as a handler.
std::optional<VectorAnswer> query_vector(const Rendezvous& rendezvous) {
  auto connection = HandlerConnection::connect_to(rendezvous);
  if (!connection) return std::nullopt;
  set_socket_timeouts(connection->fd(), kVectorTimeoutMs, kSendTimeoutMs);
  uint8_t answer[kVectorAnswerSize];
  const std::span<const uint8_t> bytes(answer, sizeof answer);
  if (!send_all(connection->fd(), kVectorQuery) ||
      !receive_exactly(connection->fd(), answer, sizeof answer) ||
      !starts_with(bytes, kVectorQuery))
    return VectorAnswer{};
  // The high half is widened before the shift so that it cannot overflow a signed int: 1170h and 1
  // give 11170h, which is 70000.
  const uint32_t pid = read_u16(bytes, 8) | (static_cast<uint32_t>(read_u16(bytes, 10)) << 16);
  return VectorAnswer{FarAddress{read_u16(bytes, 6), read_u16(bytes, 4)}, static_cast<pid_t>(pid)};
}

}  // namespace

FarAddress read_print_screen_vector(const Rendezvous& rendezvous) {
  const auto answer = query_vector(rendezvous);
  // The BIOS address stands for no connection at all. A listener that fails to answer yields the
  // empty address of VectorAnswer instead, so the two cases can be told apart.
  return answer ? answer->address : kBiosPrintScreen;
}

std::optional<pid_t> live_handler_pid(const Rendezvous& rendezvous) {
  const auto answer = query_vector(rendezvous);
  // An answer that was not understood has process id 0 and is treated like no handler.
  if (!answer || answer->pid <= 0) return std::nullopt;
  return answer->pid;
}

PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings,
                                     const Rendezvous& rendezvous) {
  auto connection = HandlerConnection::connect_to(rendezvous);
  if (!connection) {
    // The vector points into the BIOS: its own print-screen prints the text screen.
    PrinterPort printer(settings);
    // A new status byte for each call starts idle, so this path does not end as ignored for being
    // busy.
    PrintScreenStatus status;
    PrintScreenResult result = bios_print_screen(request, printer, status);
    // Closed here rather than left to the destructor, which would lose the status.
    const uint8_t closed = printer.close();
    // A spooler command that ends with a failure is known only once it has ended.
    if (result.outcome == PrintScreenOutcome::text_printed && printer_failed(closed)) {
      result.outcome = PrintScreenOutcome::printer_stopped;
      result.printer_status = closed;
    }
    return result;
  }
  set_socket_timeouts(connection->fd(), kAnswerTimeoutMs, kSendTimeoutMs);
  uint8_t answer[kAnswerSize];
  if (!send_all(connection->fd(), encode_request(request)) ||
      !receive_exactly(connection->fd(), answer, sizeof answer))
    return PrintScreenResult{PrintScreenOutcome::no_answer, 0, true};
  // An answer that cannot be decoded ends like a missing one. Neither tells whether the handler
  // printed something.
  if (auto result = decode_answer(std::span<const uint8_t>(answer, sizeof answer))) return *result;
  return PrintScreenResult{PrintScreenOutcome::no_answer, 0, true};
}

PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings) {
  return raise_print_screen(request, settings, print_screen_rendezvous());
}

}  // namespace zenqaro
