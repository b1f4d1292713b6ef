/*
 * Turns raw bytes into one line of UTF-8, decoding one character at a time and appending its shown
 * form. The decoded code picks the form; the source bytes supply hex escapes and unchanged copies.
 */
#include "recio/display_text.h"

#include "recio/text_characters.h"

namespace recio {
namespace {

// Characters that change the line without being controls.
bool moves_the_line(char32_t c) {
  return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void append_utf8(std::string& out, char32_t c) {
  // Only Latin-1 letters (A0h to FFh) are encoded here: two bytes.
  out += static_cast<char>(0xC0 | (c >> 6));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

void append_shown(std::string& out, std::string_view bytes, const Character& c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Tab, LF and CR must return here, or the control test below would turn them into hex.
  switch (c.code) {
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  if (is_control(c.code) || moves_the_line(c.code)) {
    // Unsigned bytes keep both indexes within 0 to 15; U+2028, bytes E2 80 A8, becomes
    // \xE2\x80\xA8.
    for (unsigned char b : bytes) out += {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
  } else if (c.latin1) {
    append_utf8(out, c.code);
  } else {
    out.append(bytes);
  }
}

}  // namespace

std::string display_text(std::string_view bytes, std::size_t characters) {
  std::string out;
  std::size_t shown = 0, i = 0;
  for (; i < bytes.size() && shown < characters; ++shown) {
    const Character c = character_at(bytes, i);
    append_shown(out, bytes.substr(i, c.size), c);
    i += c.size;
  }
  // A text of exactly the permitted length leaves no bytes over and gets no dots.
  if (i < bytes.size()) out += "...";
  return out;
}

std::string display_text(std::string_view bytes) { return display_text(bytes, bytes.size()); }

}  // namespace recio
