// Asking the terminal what it can draw: the kitty graphics query (a one-pixel image that a
// kitty-speaking terminal answers "OK" to without showing it), the text area's cell size and
// pixel size (XTWINOPS 16 and 14), and last the primary device attributes, which every terminal
// answers; an attribute 4 among them means sixel graphics. Terminals answer in order, so the
// device attributes end the replies; a terminal that answers nothing costs the time-out.
// Bytes that are no reply (keys the user typed meanwhile) are kept for the keyboard.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zenqaro {

struct TerminalGraphics {
  bool answered = false;  // the device attributes came back before the time-out
  bool kitty = false;
  bool sixel = false;
  int cell_width = 0, cell_height = 0;      // pixels of one text cell; 0 when not told
  int window_width = 0, window_height = 0;  // pixels of the text area; 0 when not told
};

// The bytes sent to the terminal.
std::string terminal_graphics_query();

// Reads the terminal's replies from the bytes that come back, in pieces of any size.
class TerminalReplyReader {
 public:
  void feed(std::string_view bytes);
  // The device attributes have come: nothing more is expected.
  bool finished() const { return result_.answered; }
  const TerminalGraphics& result() const { return result_; }
  // The bytes that were no reply, in the order they came; at the end also a sequence left
  // unfinished (an Esc key pressed alone).
  std::string other_bytes(bool at_end) const;

 private:
  // Handles the sequence at the start of `pending_`; returns its length, or 0 when it is not
  // complete yet.
  size_t take_sequence();
  // Takes a control sequence that is a reply; false for any other (a key).
  bool take_reply(std::string_view control, char final_byte);
  std::string pending_;
  std::string other_;
  TerminalGraphics result_;
};

struct TerminalQueryResult {
  TerminalGraphics graphics;
  std::string other_bytes;  // keys typed while the answer was awaited
};

// Sends the query on `out_fd` and reads the replies from `in_fd` (a terminal in raw mode) until
// the device attributes come or `time_out` has passed. The cell size, when not told, is
// taken from the text area's pixels (the reply, or the terminal driver's window size) over
// its columns and rows.
TerminalQueryResult query_terminal_graphics(int in_fd, int out_fd, std::chrono::milliseconds time_out);

}  // namespace zenqaro
