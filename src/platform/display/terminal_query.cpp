/*
 * Asks a terminal about its graphics and sorts what comes back into replies and keystrokes.
 * query_terminal_graphics writes the query, then feeds each piece it reads to a
 * TerminalReplyReader until the device attributes arrive, the time runs out or the input fails.
 * The reader cuts the stream into sequences; take_reply records the answers, and key bytes are
 * kept in order. Last, the driver's window size fills in pixel sizes still at zero.
 */
#include "platform/display/terminal_query.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

namespace zenqaro {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kKittyQueryId = "i=31";

// A field without a readable number is stored as -1, so the others keep their places: "6;;8" gives
// {6, -1, 8}, and an empty string gives {-1}.
std::vector<int> numbers_of(std::string_view params) {
  std::vector<int> out;
  size_t at = 0;
  while (at <= params.size()) {
    size_t end = params.find(';', at);
    if (end == std::string_view::npos) end = params.size();
    int v = -1;
    const std::string_view field = params.substr(at, end - at);
    std::from_chars(field.data(), field.data() + field.size(), v);
    out.push_back(v);
    at = end + 1;
  }
  return out;
}

// A write may take only part of the bytes, so the remainder is offered again; an interrupted call
// is repeated.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that takes nothing answers nothing: the time-out decides
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::string terminal_graphics_query() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics: a 1x1 image, query only
         "\x1b[16t"                                   // cell size in pixels
         "\x1b[14t"                                   // text area size in pixels
         "\x1b[c";                                    // primary device attributes
}

// Between calls `pending_` keeps an unfinished sequence, so a reply split as "ESC [6;1" and "6;8t"
// is joined before it is read. Bytes behind the device attributes stay there unparsed, and
// other_bytes(true) hands them over.
void TerminalReplyReader::feed(std::string_view bytes) {
  pending_.append(bytes);
  size_t used = 0;
  while (used < pending_.size() && !finished()) {
    if (pending_[used] != kEsc) {
      other_ += pending_[used++];
      continue;
    }
    // take_sequence looks only at the front of `pending_`, so the Esc has to be moved there first.
    pending_.erase(0, used);
    used = 0;
    const size_t n = take_sequence();
    if (n == 0) return;  // the rest comes with the next piece
    used = n;
  }
  pending_.erase(0, used);
}

size_t TerminalReplyReader::take_sequence() {
  if (pending_.size() < 2) return 0;
  if (pending_[1] == '_') {  // an application program command: ends with ESC backslash
    const size_t end = pending_.find("\x1b\\", 2);
    if (end == std::string::npos) return 0;
    const std::string_view body = std::string_view(pending_).substr(2, end - 2);
    // The command is used up whatever it says, so a refusal from the terminal does not reach the
    // keyboard as typed text.
    if (!body.empty() && body[0] == 'G' && body.find(kKittyQueryId) != std::string_view::npos &&
        body.find(";OK") != std::string_view::npos)
      result_.kitty = true;
    return end + 2;
  }
  if (pending_[1] == '[') {  // a control sequence: parameters, intermediates, a final byte
    size_t i = 2;
    while (i < pending_.size() && pending_[i] >= 0x20 && pending_[i] <= 0x3F) ++i;
    if (i == pending_.size()) return 0;
    const char final_byte = pending_[i];
    if (final_byte < 0x40 || final_byte > 0x7E) {  // not a sequence: the bytes are keys
      // The odd byte itself stays in `pending_`: it may be an Esc that opens the next sequence.
      other_.append(pending_, 0, i);
      return i;
    }
    const std::string_view control = std::string_view(pending_).substr(2, i - 2);
    if (!take_reply(control, final_byte)) other_.append(pending_, 0, i + 1);  // a key (an arrow, F3...)
    return i + 1;
  }
  other_.append(pending_, 0, 1);  // Esc with another key (Alt-x): a key
  return 1;
}

bool TerminalReplyReader::take_reply(std::string_view control, char final_byte) {
  if (final_byte == 'c' && !control.empty() && control[0] == '?') {
    // "?62;4" gives {62, 4}: 62 is passed over and 4 sets sixel.
    const std::vector<int> attributes = numbers_of(control.substr(1));
    // The first number is the terminal's class; the rest are its features.
    for (size_t k = 1; k < attributes.size(); ++k)
      if (attributes[k] == 4) result_.sixel = true;
    result_.answered = true;
    return true;
  }
  if (final_byte != 't') return false;
  const std::vector<int> v = numbers_of(control);
  // Exactly three numbers with positive sizes count, height before width: "6;16;8" is a cell 16
  // high and 8 wide. Anything else is handed back as a key.
  if (v.size() != 3 || v[1] <= 0 || v[2] <= 0) return false;
  if (v[0] == 6) {
    result_.cell_height = v[1];
    result_.cell_width = v[2];
    return true;
  }
  if (v[0] == 4) {
    result_.window_height = v[1];
    result_.window_width = v[2];
    return true;
  }
  return false;
}

std::string TerminalReplyReader::other_bytes(bool at_end) const {
  return at_end ? other_ + pending_ : other_;
}

TerminalQueryResult query_terminal_graphics(int in_fd, int out_fd, std::chrono::milliseconds time_out) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once on a steady clock, so neither interrupted calls nor a change of the
  // system time lengthen the wait.
  const auto deadline = Clock::now() + time_out;
  write_all(out_fd, terminal_graphics_query());
  TerminalReplyReader reader;
  while (!reader.finished()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{in_fd, POLLIN, 0};
    // The cast drops the fraction of a millisecond; adding one keeps poll from waking early: 4.7
    // ms left waits 5.
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(p.revents & POLLIN)) break;
    char buffer[512];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    reader.feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  TerminalQueryResult out{reader.result(), reader.other_bytes(true)};
  TerminalGraphics& g = out.graphics;
  winsize size{};
  // Columns and rows must be above zero, as both are divisors below.
  if (::ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    if (g.window_width == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0) {
      g.window_width = size.ws_xpixel;
      g.window_height = size.ws_ypixel;
    }
    if (g.cell_width == 0 && g.window_width > 0) {
      // The division rounds down: 1283 pixels over 80 columns give a cell 16 wide.
      g.cell_width = g.window_width / size.ws_col;
      g.cell_height = g.window_height / size.ws_row;
    }
  }
  return out;
}

}  // namespace zenqaro
