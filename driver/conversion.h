// One conversion's input and output steps, selected by the format codes, as
// interactive and batch mode share them.
#pragma once

#include "driver/session.h"
#include "recio/runtime.h"

namespace driver {

// Reads INFILE with the reader that ITYPIN selects. Returns false for code 4,
// which skips the rest of the conversion; a code outside 1 to 5 reads nothing.
bool input_step(recio::Runtime& rt, Session& s);

// Writes OUTFILE with the writer that ITYPOUT selects. For SPC output the memo
// must already be in MEMO.
void output_step(recio::Runtime& rt, Session& s);

// True when the buffer holds more points than any writer takes.
inline bool over_capacity(const Session& s) { return s.spectrum.over_capacity(); }

// The capacity message that names the input file (batch mode and the
// command line): two records, the second " No output created".
void report_capacity_of_file(recio::Runtime& rt, const Session& s);

}  // namespace driver
