/*
 * Decodes text one character at a time, taking a single byte as Latin-1 wherever no well-formed
 * UTF-8 sequence begins, and uses that decoding to blank out control characters.
 */
#include "recio/text_characters.h"

namespace recio {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Character character_at(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const std::size_t left = s.size() - i;
  const unsigned char b0 = b(0);
  if (b0 < 0x80) return {b0, 1, false};
  // C0 and C1 could begin only overlong forms, so the range starts at C2. The test of left comes
  // first so that b(1) is never read past the end.
  if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && continuation(b(1)))
    return {(char32_t{b0} & 0x1F) << 6 | (b(1) & 0x3F), 2, false};
  if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && continuation(b(1)) && continuation(b(2))) {
    const char32_t c = (char32_t{b0} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (b(2) & 0x3F);
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3, false};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && continuation(b(1)) && continuation(b(2)) && continuation(b(3))) {
    const char32_t c = (char32_t{b0} & 0x07) << 18 | (char32_t{b(1)} & 0x3F) << 12 | (char32_t{b(2)} & 0x3F) << 6 |
                       (b(3) & 0x3F);
    if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4, false};
  }
  return {b0, 1, true};
}

std::string controls_as_blanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Character c = character_at(text, i);
    // A two-byte control such as C2 85 gives one blank, so the result can be shorter than the
    // text.
    if (is_control(c.code)) out += ' ';
    else out.append(text.substr(i, c.size));
    i += c.size;
  }
  return out;
}

}  // namespace recio
