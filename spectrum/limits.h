// What a face of the program allows its readers. The dialogue and the job
// file pass the classic limits: free-form reading across lines, 16384 points,
// each reader's own way of stopping at that capacity, and the classic
// arithmetic of the evenly spaced axis. The command line passes its own: any
// size up to 2^24 points with a larger count refused, strict lines, and even
// axes computed in binary64 and rounded once.
#pragma once

#include <cstdint>

#include "spectrum/spectrum.h"

namespace spectrum {

struct Limits {
  std::int32_t capacity = kClassicCapacity;
  // The command line's rules: a text line holds exactly what its format puts
  // there, a count beyond the capacity is refused, even axes are exact.
  bool strict = false;
};

inline constexpr Limits kClassicLimits{kClassicCapacity, false};
inline constexpr Limits kCommandLineLimits{kMaxPoints, true};

}  // namespace spectrum
