// What the end-to-end tests of every subsystem share beside running the
// binary: one interactive conversion, file contents, the fatal report, and
// the real SPC files of other software.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/program.h"

namespace spcconv_test {

// One point as an XY file holds it, and the line the XY writer makes of it.
inline constexpr const char* kPoint = "4000 0.5\n";
inline constexpr const char* kPointLine = "  4000.000    .5000000E+00\r\n";

// The answers of one interactive conversion: input name and format code,
// output name and format code, and the memo that SPC output asks for.
struct Conversion {
  std::string in;
  int fin = 2;
  std::string out = "OUT";
  int fout = 2;
  std::string memo = "memo";
};

// The lines typed for the conversion; `more` answers the repeat question with y.
std::string answers(const Conversion& c, bool more = false);

// A run that answers k and converts once.
Outcome convert(const Folder& dir, const Conversion& c, RunOptions options = {});

// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string& path);

// A fatal I/O report as it appears on standard error.
std::string error_report(int number, std::string_view statement, std::string_view name, std::string_view what);

// The folder of real SPC files written by other software, read where it is
// kept and never copied into the project; "" when it is not there.
std::string realdata_dir();
// The message with which a test that needs that folder skips.
std::string realdata_missing();

}  // namespace spcconv_test
