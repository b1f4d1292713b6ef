// The spectrum buffer's shape, shared by the readers and writers: arrays of
// 16384 single-precision reals indexed from 1 (element I is at [I - 1]).
#pragma once

#include <cstdint>

namespace columns {

constexpr std::int32_t kCapacity = 16384;

// The input file unit of a column reader and the output file unit of a column writer.
constexpr int kInputUnit = 5;
constexpr int kOutputUnit = 6;

}  // namespace columns
