#include "svg/xml_text.h"

#include <cstddef>
#include <vector>

#include "recio/text_characters.h"
#include "svg/text_width.h"

namespace svg {
namespace {

// One character of the text: its code point (a blank for a control) and the
// bytes that stand for it in the picture.
struct Shown {
  char32_t c;
  std::string xml;
};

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
    recio::Character c = recio::character_at(s, i);
    if (c.size > 1 && !xml_char(c.code)) c = {b, 1, true};  // its bytes as Latin-1 characters
    if (recio::is_control(c.code)) out.push_back({' ', " "});
    else if (c.code < 0x80) out.push_back(ascii(static_cast<char>(c.code)));
    else if (c.latin1) out.push_back(latin1(b));
    else out.push_back({c.code, std::string(s.substr(i, c.size))});
    i += c.size;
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
