// How the program reads the bytes of a text from a file or a name (a title, a
// memo, a unit, a file name): a well-formed UTF-8 sequence is its character,
// and any other byte is one Latin-1 character. So every byte belongs to
// exactly one character, and no text is ever refused for its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace recio {

struct Character {
  char32_t code = 0;      // its Unicode code point
  std::size_t size = 1;   // the bytes it takes, 1 to 4
  bool latin1 = false;    // a byte of 80h or more that begins no UTF-8 sequence
};

// The character that begins at text[i] (i < text.size()). Overlong forms,
// surrogates and values beyond U+10FFFF are no UTF-8: their first byte is a
// Latin-1 character.
Character character_at(std::string_view text, std::size_t i);

// C0 controls, DEL and the C1 controls U+0080 to U+009F (a Latin-1 byte of
// 80h to 9Fh, or its UTF-8 form).
constexpr bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The text with each control character (all its bytes) a blank: one line of
// it, whatever line ends and terminal sequences it held.
std::string controls_as_blanks(std::string_view text);

}  // namespace recio
