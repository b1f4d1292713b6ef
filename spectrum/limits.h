// What a face of the program allows its readers. The dialogue and the job
// file pass the classic limits: free-form reading across lines, 16384 points,
// each reader's own way of stopping at that capacity, and the classic
// arithmetic of the evenly spaced axis. The command line passes its own: any
// size up to 2^24 points a spectrum and 2^26 points a file with a larger
// count refused, strict lines, and even axes computed in binary64 and rounded
// once.
#pragma once

#include <cstdint>

#include "spectrum/spectrum.h"

namespace spectrum {

struct Limits {
  std::int32_t capacity = kClassicCapacity;
  // The command line's rules: a text line holds exactly what its format puts
  // there, a count beyond the capacity is refused, even axes are exact.
  bool strict = false;
  // The most points that the spectra a reading takes from one file may hold
  // together (strict limits refuse more), so that memory follows what a file
  // holds and not what it claims: each spectrum is within the capacity, and
  // a file of many of them within this.
  std::int64_t file_capacity = kClassicCapacity;
};

// The command line's points of one file: four spectra of the largest size,
// about 512 MiB of abscissae and ordinates.
constexpr std::int64_t kMaxFilePoints = std::int64_t{4} * kMaxPoints;

inline constexpr Limits kClassicLimits{kClassicCapacity, false, kClassicCapacity};
inline constexpr Limits kCommandLineLimits{kMaxPoints, true, kMaxFilePoints};

}  // namespace spectrum
