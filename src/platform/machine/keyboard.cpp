/*
 * Turns the front end's byte stream into keys, typed lines and checked replies. An extended key is
 * a zero and a second byte; when a print-screen handler is set, read_byte must look at that second
 * byte before passing on the zero, and keeps it in pending_ for the next read. The line readers
 * are stacked: read_field and read_number repeat read_line until its text is accepted, and
 * read_line puts the prompt and the line end around read_typed_line.
 */
#include "platform/machine/keyboard.h"

#include "platform/machine/number_text.h"

namespace zenqaro {

int Keyboard::read_byte() {
  if (pending_) {
    const int b = *pending_;
    pending_.reset();
    return b;
  }
  for (;;) {
    const int b = front_.wait_byte(screen_);
    // Without a handler the zero goes out at once and its second byte stays with the front end.
    if (b != 0 || !print_screen_) return b;
    const int second = front_.wait_byte(screen_);
    if (!took_print_screen(second)) {
      // For F1 the caller gets 0 now and 59 from the next read.
      pending_ = second;
      return 0;
    }
  }
}

bool Keyboard::took_print_screen(int second) {
  if (second != kPrintScreenSecondByte || !print_screen_) return false;
  print_screen_();
  return true;
}

int Keyboard::second_byte() {
  // With nothing pending the front end is asked directly: read_byte would take a second byte of
  // zero for the start of another extended key.
  if (pending_) return read_byte();
  return front_.wait_byte(screen_);
}

std::string Keyboard::read_key() {
  const int b = read_byte();
  std::string key(1, static_cast<char>(b));
  if (b == 0) key += static_cast<char>(second_byte());
  return key;
}

int Keyboard::read_key_value() {
  const std::string key = read_key();
  // The key 0, any other character and an extended key all give 0, so a caller cannot tell them
  // apart.
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
  return 0;
}

std::optional<std::string> Keyboard::poll_key() {
  const auto b = front_.poll_byte(screen_);
  if (!b) return std::nullopt;
  std::string key(1, static_cast<char>(*b));
  if (*b == 0) {
    // The key has already begun, so its second byte is waited for even in a poll. A print-screen
    // key is answered here and reported as no key.
    const int second = front_.wait_byte(screen_);
    if (took_print_screen(second)) return std::nullopt;
    key += static_cast<char>(second);
  }
  return key;
}

namespace {

// Tells the front end that a typed line is awaited for as long as it lives.
class LineAwaited {
 public:
  explicit LineAwaited(FrontEnd& front_end) : front_(front_end) { front_.set_line_awaited(true); }
  // Being in the destructor, this also runs when an exception such as ProgramBreak unwinds through
  // the read.
  ~LineAwaited() { front_.set_line_awaited(false); }
  LineAwaited(const LineAwaited&) = delete;
  LineAwaited& operator=(const LineAwaited&) = delete;

 private:
  FrontEnd& front_;
};

}  // namespace

std::string Keyboard::read_typed_line(LineEcho& echo) {
  const LineAwaited awaited(front_);
  std::string line;
  bool first = true;
  for (;;) {
    // The first byte goes through read_byte, which takes up a pending byte; later ones use
    // next_line_byte, so a front end need not show the screen for each character.
    const int b = first ? read_byte() : front_.next_line_byte(screen_);
    first = false;
    if (b == 10) break;
    if (b == 13) {
      if (front_.line_mode()) continue;  // scripted input: CR before LF is dropped
      break;
    }
    if (b == 0) {
      // An extended key has no place in a typed line; F12 stands for SHIFT-PrtSc there too.
      const int second = pending_ ? read_byte() : front_.next_line_byte(screen_);
      took_print_screen(second);
      continue;
    }
    if (b == 8 || b == 127) {
      // On an empty line nothing is erased, which keeps the prompt on the screen.
      if (!line.empty()) {
        line.pop_back();
        echo.erase_last();
      }
      continue;
    }
    // Backspace, LF, CR and zero are dealt with above; bytes from 128 up pass as characters.
    if (b < 32) continue;
    line += static_cast<char>(b);
    echo.echo(static_cast<char>(b));
  }
  return line;
}

std::string Keyboard::read_line() {
  ScreenEcho<TextScreen> echo(screen_);
  return read_line(echo);
}

std::string Keyboard::read_line(LineEcho& echo) {
  screen_.write("? ");
  echo.begin();
  std::string line = read_typed_line(echo);
  screen_.new_line();
  return line;
}

// Blanks are trimmed before quotes and commas are looked at: "a,b" in quotes gives a,b, while the
// same text without quotes gives nothing. A blank reply is an empty field, not a refusal.
std::optional<std::string> single_field(const std::string& reply) {
  const size_t first = reply.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = reply.find_last_not_of(' ');
  const std::string s = reply.substr(first, last - first + 1);
  if (s[0] == '"') {
    const size_t close = s.find('"', 1);
    if (close == std::string::npos) return s.substr(1);  // the line's end closes the quote
    // Only blanks may follow the closing quote.
    if (s.find_first_not_of(' ', close + 1) != std::string::npos) return std::nullopt;
    return s.substr(1, close - 1);
  }
  if (s.find(',') != std::string::npos) return std::nullopt;
  return s;
}

std::optional<double> numeric_reply(const std::string& reply) {
  // A reply in double quotes is text, which a number cannot take.
  const size_t first = reply.find_first_not_of(' ');
  // This test must come before single_field, which strips the quotes and would let a quoted 12
  // pass as the number 12.
  if (first != std::string::npos && reply[first] == '"') return std::nullopt;
  const auto field = single_field(reply);
  if (!field) return std::nullopt;
  if (field->find_first_not_of(' ') == std::string::npos) return 0.0;
  const NumberRead r = read_number_prefix(*field);
  if (!r.found) return std::nullopt;
  // Any other text after the number refuses the whole reply, so it is not silently cut to its
  // numeric beginning.
  if (field->find_first_not_of(' ', r.length) != std::string::npos) return std::nullopt;
  return r.value;
}

void Keyboard::redo_from_start() { screen_.write_line("Redo from start"); }

std::string Keyboard::read_field() {
  ScreenEcho<TextScreen> echo(screen_);
  return read_field(echo);
}

std::string Keyboard::read_field(LineEcho& echo) {
  for (;;) {
    // Each refusal runs read_line again, prompt included: after a,b the screen shows "Redo from
    // start" and then a new "? ".
    const auto field = single_field(read_line(echo));
    if (field) return *field;
    redo_from_start();
  }
}

double Keyboard::read_number() {
  ScreenEcho<TextScreen> echo(screen_);
  return read_number(echo);
}

double Keyboard::read_number(LineEcho& echo) {
  for (;;) {
    const auto value = numeric_reply(read_line(echo));
    if (value) return *value;
    redo_from_start();
  }
}

}  // namespace zenqaro
