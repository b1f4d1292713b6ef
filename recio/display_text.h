// Text from a file or a name as the terminal and --info show it: on one line,
// and never as anything but characters. Printable characters stay as they
// are; tab, LF and CR are \t, \n and \r; every other control character (C0,
// DEL, C1 in either form), the line and paragraph separators U+2028 and
// U+2029, and the bidirectional embeddings, overrides and isolates (which
// reorder what follows them on the line) are \xNN for each of their bytes;
// a backslash is \\, so that no text can pass for an escape. A byte that
// begins no UTF-8 sequence and is no control is the Latin-1 letter it stands
// for, shown in UTF-8: what is shown is UTF-8 throughout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace recio {

std::string display_text(std::string_view bytes);
// At most `characters` characters of the text (each escape counted as the
// character it shows), with "..." after them where the text goes on.
std::string display_text(std::string_view bytes, std::size_t characters);

}  // namespace recio
