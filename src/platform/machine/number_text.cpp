#include "platform/machine/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zenqaro {

namespace {

// A blank for the number reader, skipped wherever it stands: spaces, tabs and line feeds.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::string number_string(double value) {
  char buf[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
  } else {
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(value));
  }
  std::string digits = buf;
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  // A double-precision number with an exponent is written with D: 1D+20, 1.5D-07.
  const size_t e = digits.find('e');
  if (e != std::string::npos) digits[e] = 'D';
  return (value < 0 ? "-" : " ") + digits;
}

std::string free_form_number(double value) { return number_string(value) + " "; }

std::string picture_number(std::string_view picture, double value) {
  const size_t point = picture.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // A picture with no "#" before its point has no room for the zero before the point.
  if (point == 0) {
    const size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  }
  if (text.size() > picture.size()) return "%" + text;
  return std::string(picture.size() - text.size(), ' ') + text;
}

NumberRead read_number_prefix(std::string_view text) {
  NumberRead r;
  std::string clean;
  size_t i = 0;
  const size_t n = text.size();
  auto skip_blanks = [&] {
    while (i < n && is_blank(text[i])) ++i;
  };
  size_t end = 0;  // characters that belong to the number so far
  skip_blanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    clean += text[i++];
  }
  bool digits = false;
  auto take_digits = [&] {
    for (;;) {
      skip_blanks();
      if (i < n && text[i] >= '0' && text[i] <= '9') {
        clean += text[i++];
        digits = true;
        end = i;
      } else {
        break;
      }
    }
  };
  take_digits();
  skip_blanks();
  if (i < n && text[i] == '.') {
    clean += text[i++];
    if (digits) end = i;
    const bool before = digits;
    take_digits();
    if (!before && digits) end = i;
  }
  if (!digits) return r;  // no number: 0
  skip_blanks();
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    while (j < n && is_blank(text[j])) ++j;
    size_t letter_end = i + 1;  // the letter and its sign belong to the number
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exponent += text[j++];
      letter_end = j;
    }
    bool exp_digits = false;
    size_t exp_end = 0;
    for (;;) {
      while (j < n && is_blank(text[j])) ++j;
      if (j < n && text[j] >= '0' && text[j] <= '9') {
        exponent += text[j++];
        exp_digits = true;
        exp_end = j;
      } else {
        break;
      }
    }
    if (exp_digits) {
      clean += exponent;
      end = exp_end;
    } else {
      end = letter_end;  // an exponent letter without digits means no exponent
    }
  }
  double v = std::strtod(clean.c_str(), nullptr);
  if (std::isinf(v)) v = v > 0 ? DBL_MAX : -DBL_MAX;
  r.value = v;
  r.found = true;
  r.length = end;
  return r;
}

}  // namespace zenqaro
