// Every conversion of a command line, known before any runs: its input, its
// formats and its output, with the outputs checked against the inputs and
// against each other the way they will be opened.
#pragma once

#include <string>
#include <vector>

#include "cli/formats.h"
#include "cli/options.h"

namespace cli {

// The name the command line gives standard input and standard output.
inline constexpr std::string_view kStandard = "-";

struct Job {
  std::string input;   // as the user named it (blanks around it removed): a path or "-"
  const Format* from = nullptr;
  std::string output;  // a path or "-"; several spectra number it (see numbered_name)
  const Format* to = nullptr;
};

struct Plan {
  std::vector<Job> jobs;
  std::string error;  // a wrong command line: nothing is converted
};

Plan plan_jobs(const Options& o);

// The output of spectrum k of n: the name with -k before its extension, k
// zero-padded to the width of n (map-001.xy ... map-121.xy).
std::string numbered_name(const std::string& output, int k, int n);

// The path that reads or writes a name of the command line.
std::string path_of(const std::string& name, bool output);

}  // namespace cli
