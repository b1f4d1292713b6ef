// The shortest decimal of a binary32 value: the fewest significant digits
// that read back to the same value, the closest of them to the exact value,
// written in fixed or scientific notation, whichever is shorter (fixed on a
// tie), as C++'s shortest round-trip form spells it: "1.5", "-0.001",
// "1e+10", "1.5e-07", "8589934592", "-0", "inf", "-nan". The G0 field of a
// layout edits reals this way; its width is the text's length.
// The editor is the program's own rather than a call of std::to_chars, which
// writes the same text, for its speed on what files hold (bench/recio_bench,
// values 0 to 2): within 6% of it on eight- and nine-digit ordinates, 10%
// faster on an axis's abscissae and over 2.5 times as fast on whole numbers
// (counts, channels), so that a csv output of counts takes 40% less time.
#pragma once

#include <cstdint>
#include <string>

#include "recio/record_text.h"

namespace recio {

// The longest text: a sign, nine digits, a point and a two-digit exponent.
inline constexpr int kShortestMaxLength = 15;

// A positive decimal digits x 10^exponent; digits has no trailing zero
// (below 10^9: binary32 never needs more than nine digits).
struct ShortestDecimal {
  std::uint32_t digits;
  int exponent;
};

// The shortest decimal of |v|, for a finite nonzero v. Of the decimals with
// the fewest digits that lie inside the interval that rounds to v (its ends
// included when v's significand is even, as rounding to nearest even
// takes them), the one closest to v; on a tie the one with the even last digit.
ShortestDecimal shortest_decimal(float v);

// Writes the text of v at out (at most kShortestMaxLength characters) and
// returns the position after it.
char* edit_shortest(char* out, float v);

// G0: appends the text of v to the record.
void edit_shortest(RecordText& out, float v);
// The text of v, for a writer that puts it among words of its own.
std::string shortest_text(float v);
// The same for a binary64 value (an end of an even axis as the file gives
// it): the fewest digits that read back to it, in the same spelling.
std::string shortest_text(double v);

}  // namespace recio
