// Bytes of a file (a title, a memo, a unit label) as XML character data. Such
// texts hold any bytes: valid UTF-8 stays as it is, every other byte is taken
// as a Latin-1 character and written as a character reference, so the picture
// holds only characters XML allows.
#pragma once

#include <string>
#include <string_view>

namespace svg {

// The text on one line: control characters (C0, DEL and C1) become blanks,
// leading and trailing blanks (and so the NULs that pad a memo) go, & < > "
// are escaped. When it is estimated wider than max_em, it is cut after the
// last character that leaves room for an ellipsis.
std::string xml_text(std::string_view bytes, double max_em);

}  // namespace svg
