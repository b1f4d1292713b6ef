// The unit numbers the dialogue and the job file connect. The console's is
// the record layer's (recio::kConsole); the SPC routines draw theirs from
// their pool (spc/unit_pool.h), which leaves 5 and 6 out.
#pragma once

namespace driver {

// The input file of a column reader and the output file of a column writer,
// connected only around one call; unconnected, they are the console.
constexpr int kInputUnit = 5;
constexpr int kOutputUnit = 6;

// The job file of batch mode, connected from its open until the end. The
// SPC routines' pool also lists 7 (as its fifth number), but a batch run's
// SPC routines always find a lower number free: they take one at a time.
constexpr int kJobUnit = 7;

}  // namespace driver
