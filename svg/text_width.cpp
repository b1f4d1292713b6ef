/*
 * Estimates the width of text by adding a fixed advance for each character; multiplying the sum by
 * the font size gives pixels.
 */
#include "svg/text_width.h"

namespace svg {

double char_width_em(char32_t c) {
  if (c >= '0' && c <= '9') return 0.64;
  if (c >= 0x80) return 0.8;
  switch (c) {
    case '.': case ',': case ':': case ';': case ' ': case '\'': case '!': case '|':
    case 'i': case 'j': case 'l': case 'I':
      return 0.32;
    case '-': return 0.36;
    case '(': case ')': case '[': case ']': case '{': case '}': case 'f': case 't': case 'r': case '/':
      return 0.42;
    case 'm': return 0.98;
    case 'w': return 0.82;
    case 'M': case 'W': return 0.92;
    case '%': case '@': return 0.98;
    default: break;
  }
  if (c >= 'a' && c <= 'z') return 0.64;
  return 0.76;  // capitals and the remaining signs
}

double text_width_em(std::string_view utf8) {
  double w = 0.0;
  for (unsigned char b : utf8) {
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte of the character before
    // A character beyond ASCII is measured by its lead byte, which is above 0x80 and so gets 0.8
    // whatever the character.
    w += char_width_em(b);
  }
  return w;
}

}  // namespace svg
