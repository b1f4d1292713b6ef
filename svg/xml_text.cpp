#include "svg/xml_text.h"

#include <cstddef>
#include <vector>

#include "svg/text_width.h"

namespace svg {
namespace {

// One character of the text: its code point (a blank for a control) and the
// bytes that stand for it in the picture.
struct Shown {
  char32_t c;
  std::string xml;
};

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at s[i] and its code point;
// 0 when the bytes there are no such sequence (overlong forms, surrogates
// and values beyond U+10FFFF are not).
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& c) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const std::size_t left = s.size() - i;
  const unsigned char b0 = b(0);
  if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && continuation(b(1))) {
    c = (char32_t{b0} & 0x1F) << 6 | (b(1) & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && continuation(b(1)) && continuation(b(2))) {
    c = (char32_t{b0} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (b(2) & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && continuation(b(1)) && continuation(b(2)) && continuation(b(3))) {
    c = (char32_t{b0} & 0x07) << 18 | (char32_t{b(1)} & 0x3F) << 12 | (char32_t{b(2)} & 0x3F) << 6 | (b(3) & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// U+FFFE and U+FFFF are no XML characters.
bool xml_char(char32_t c) { return c != 0xFFFE && c != 0xFFFF; }

Shown ascii(char c) {
  switch (c) {
    case '&': return {'&', "&amp;"};
    case '<': return {'<', "&lt;"};
    case '>': return {'>', "&gt;"};
    case '"': return {'"', "&quot;"};
    default: return {static_cast<char32_t>(c), std::string(1, c)};
  }
}

// A byte taken as Latin-1: the character reference names its code, the byte
// itself, in two hexadecimal digits.
Shown latin1(unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {b, std::string{'&', '#', 'x', kHex[b >> 4], kHex[b & 0xF], ';'}};
}

std::vector<Shown> characters(std::string_view s) {
  std::vector<Shown> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    std::size_t n = b < 0x80 ? 1 : utf8_sequence(s, i, c);
    if (n > 1 && !xml_char(c)) n = 0;
    if (n == 0) {  // not UTF-8: one Latin-1 character
      c = b;
      n = 1;
    }
    if (control(c)) out.push_back({' ', " "});
    else if (c < 0x80) out.push_back(ascii(static_cast<char>(c)));
    else if (n == 1) out.push_back(latin1(b));
    else out.push_back({c, std::string(s.substr(i, n))});
    i += n;
  }
  return out;
}

}  // namespace

std::string xml_text(std::string_view bytes, double max_em) {
  std::vector<Shown> chars = characters(bytes);
  std::size_t first = 0, end = chars.size();
  while (first < end && chars[first].c == ' ') ++first;
  while (end > first && chars[end - 1].c == ' ') --end;

  double width = 0.0;
  for (std::size_t i = first; i < end; ++i) width += char_width_em(chars[i].c);
  const char32_t kEllipsis = 0x2026;
  std::size_t keep = end;
  if (width > max_em) {
    width = char_width_em(kEllipsis);
    for (keep = first; keep < end && width + char_width_em(chars[keep].c) <= max_em; ++keep)
      width += char_width_em(chars[keep].c);
    while (keep > first && chars[keep - 1].c == ' ') --keep;
  }
  std::string out;
  for (std::size_t i = first; i < keep; ++i) out += chars[i].xml;
  if (keep < end) out += "\xE2\x80\xA6";  // the ellipsis, in UTF-8
  return out;
}

}  // namespace svg
