#include "place/name_folding.h"

namespace zenqaro {

namespace {

// One UTF-8 character from the start of `text`: its code point and length, or nothing for a
// byte that does not begin a well-formed character.
struct Utf8Char {
  uint32_t code_point;
  size_t length;
};

std::optional<Utf8Char> decode(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  return Utf8Char{cp, length};
}

// Collects the folded text: blanks between words only, one at a time.
class FoldedText {
 public:
  void add(std::string_view piece) {
    for (char c : piece) {
      if (c == ' ') {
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
    const std::optional<Utf8Char> ch = decode(text.substr(i));
    if (!ch) {
      out.add(text.substr(i, 1));
      ++i;
      continue;
    }
    const std::optional<std::string_view> folded = table.folded(ch->code_point);
    out.add(folded ? *folded : text.substr(i, ch->length));
    i += ch->length;
  }
  return out.take();
}

}  // namespace zenqaro
