// How wide a line of text is drawn, estimated from its characters alone: the
// picture keeps its tick labels apart and its title inside without any font.
#pragma once

#include <string_view>

namespace svg {

// The advance of one character in ems of a common sans-serif face (rounded
// up from DejaVu Sans, the widest of the usual ones): digits 0.64, a point
// 0.32, a minus 0.36, other characters by their shape, anything beyond ASCII 0.8.
double char_width_em(char32_t c);

// The width of UTF-8 text in ems; each character counts once.
double text_width_em(std::string_view utf8);

}  // namespace svg
