/*
 * Turns a name into the text that names are compared by, one character at a time: ASCII goes
 * through fold_ascii, the rest through the caller's table, and FoldedText joins the pieces and
 * settles the blanks between them.
 */
#include "place/name_folding.h"

#include "platform/machine/cp437.h"

namespace zenqaro {

namespace {

// Collects the folded text: blanks between words only, one at a time.
class FoldedText {
 public:
  void add(std::string_view piece) {
    for (char c : piece) {
      if (c == ' ') {
        // A blank is only noted here and written before the next letter, so "  St.  Louis " gives
        // "st louis".
        pending_blank_ = !text_.empty();
      } else {
        if (pending_blank_) text_ += ' ';
        pending_blank_ = false;
        text_ += c;
      }
    }
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  bool pending_blank_ = false;
};

}  // namespace

std::string_view fold_ascii(char c) {
  static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kDigits = "0123456789";
  // The views point into static text, so they outlive the call.
  if (c >= 'A' && c <= 'Z') return kLower.substr(static_cast<size_t>(c - 'A'), 1);
  if (c >= 'a' && c <= 'z') return kLower.substr(static_cast<size_t>(c - 'a'), 1);
  if (c >= '0' && c <= '9') return kDigits.substr(static_cast<size_t>(c - '0'), 1);
  if (c == '\'' || c == '`' || c == '"' || c == '.') return "";
  return " ";
}

std::string fold_name(std::string_view text, const FoldTable& table) {
  FoldedText out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      out.add(fold_ascii(c));
      ++i;
      continue;
    }
    const std::optional<Utf8Character> ch = decode_utf8(text.substr(i));
    // One bad byte is taken alone, so the loop moves on and decoding resumes at the next byte.
    if (!ch) {
      out.add(text.substr(i, 1));
      ++i;
      continue;
    }
    const std::optional<std::string_view> folded = table.folded(static_cast<uint32_t>(ch->ch));
    out.add(folded ? *folded : text.substr(i, ch->length));
    i += ch->length;
  }
  return out.take();
}

}  // namespace zenqaro
