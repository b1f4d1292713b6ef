// Which spectra of a file a reader takes: spectrum N (counted from 1), or all
// of them. A file of one spectrum holds only spectrum 1.
#pragma once

#include <cstdint>

namespace spectrum {

struct Selection {
  std::int32_t index = 1;  // 0: every spectrum of the file

  static constexpr Selection every() { return Selection{0}; }
  bool all() const { return index == 0; }
  // Whether spectrum K (from 1) of the file is taken.
  bool takes(std::int32_t K) const { return all() || K == index; }
};

}  // namespace spectrum
