// The units that the driver opens around a column reader or writer.
#pragma once

namespace columns {

// The input file unit of a column reader and the output file unit of a column writer.
constexpr int kInputUnit = 5;
constexpr int kOutputUnit = 6;

}  // namespace columns
