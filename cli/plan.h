// Every conversion of a command line, known before any runs: its input, its
// formats and its output, with the outputs checked against the inputs and
// against each other the way they will be opened.
#pragma once

#include <compare>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/formats.h"
#include "cli/options.h"
#include "platform/system.h"

namespace cli {

// The name the command line gives standard input and standard output.
inline constexpr std::string_view kStandard = "-";

struct Job {
  std::string input;   // as the user named it (blanks around it removed), or as -r found it: a path or "-"
  const Format* from = nullptr;
  std::string output;  // a path or "-"; several spectra number it (see numbered_name)
  const Format* to = nullptr;
  // Why the input fails before it is read, reported in its place among the
  // others: its format cannot be told, it is a folder and -r is not given,
  // a folder of the walk cannot be read, or (with -r) its output is a folder,
  // an input or another input's output. Empty for an input to convert.
  std::string failure;
  bool makes_folders = false;  // its output lies in a tree that -r -d makes again
};

// What a name opens, for the checks of outputs against inputs and each other:
// an existing regular file by its identity (device and inode, or volume and
// file index), a name that does not exist by the path it would be created
// at, compared as its folder compares names (without case on Windows). A
// device, a FIFO or a socket has none: it is written to, never overwritten.
struct Identity {
  bool exists = false;
  platform::FileId file;
  std::string canonical;
  auto operator<=>(const Identity&) const = default;
};

// Every output is its own file and none is an input: the plan's outputs,
// and those known only once an input is read (the numbered outputs of
// --spectrum all), checked against the inputs, the other jobs' outputs and
// every output the run has written. The jobs of several threads check and
// claim at once.
class OutputChecks {
 public:
  explicit OutputChecks(std::span<const Job> jobs);
  // Why job k may not write `name`; empty when it may.
  std::string refusal(std::size_t k, const std::string& name) const;
  // Job k puts a file of this identity in place (a temporary file,
  // whose rename keeps them): claimed before its name is taken, so that no
  // other job finds the name taken by a file it does not know; withdrawn
  // when it is not put in place.
  void claim(std::size_t k, const platform::FileId& file);
  void withdraw(const platform::FileId& file);
  // Why job k may not write its output of the plan, by the identity its
  // name had when the checks were made; empty when it may.
  std::string planned_refusal(std::size_t k) const;
  // Job k fails before it is read: its output of the plan is no other's concern.
  void drop(std::size_t k);

 private:
  std::string refusal_of(std::size_t k, const std::string& name, const Identity& id) const;

  std::vector<std::string> inputs_, outputs_;  // each job's input and output, as named
  std::vector<std::optional<Identity>> output_id_;
  std::map<Identity, std::size_t> input_of_;
  std::map<Identity, std::vector<std::size_t>> planned_by_;  // in input order
  mutable std::mutex mutex_;          // of written_by_
  std::map<Identity, std::size_t> written_by_;
};

struct Plan {
  std::vector<Job> jobs;
  std::string error;  // a wrong command line: nothing is converted
  std::unique_ptr<OutputChecks> checks;  // of the jobs' outputs, for the run (none for --info)
};

// The jobs of the command line, in the order of its inputs, each folder's
// files (-r) in its place.
Plan plan_jobs(const Options& o);

// The output of spectrum k of n: the name with -k before its extension, k
// zero-padded to the width of n (map-001.xy ... map-121.xy).
std::string numbered_name(const std::string& output, int k, int n);

// The descriptor an output name stands for: "-", /dev/stdout, /dev/stderr
// and /dev/fd/N are the process's own descriptors, whatever they are open on.
std::optional<int> descriptor_named(const std::string& name);
// Whether an output is written to as it stands, never replaced: a descriptor,
// or an existing device, FIFO or socket. It takes one file.
bool is_stream_output(const std::string& name);

// The path that reads or writes a name of the command line.
std::string path_of(const std::string& name, bool output);

}  // namespace cli
