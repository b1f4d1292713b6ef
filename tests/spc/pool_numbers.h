// What a caller gets from the SPC routines' unit pool: every number it hands
// out until none is left, the lowest free first. A pool that every routine
// gave its unit back to hands out all twenty, 5 and 6 (the dialogue's) left out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "spc/unit_pool.h"

namespace spc::testing {

inline const std::vector<std::int32_t> kEveryNumber = {1,  2,  3,  4,  7,  8,  9,  10, 11, 12,
                                                       13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// Takes every number the pool has left, in the order it hands them out.
inline std::vector<std::int32_t> take_every_number(UnitPool& pool) {
  std::vector<std::int32_t> got;
  while (std::optional<std::int32_t> n = pool.GETCHAN()) got.push_back(*n);
  return got;
}

}  // namespace spc::testing
