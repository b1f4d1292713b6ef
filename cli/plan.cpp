/*
 * Turns the parsed options into a list of jobs in two passes. The first settles the formats and
 * the output name of every input; the second compares what the names really open, so that no
 * output falls on an input or on another output. Any mistake empties the list, so a plan with an
 * error holds no job that could run. Info jobs carry no output and skip the second pass.
 */
#include "cli/plan.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "recio/text.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The name the output of -t takes: beside the input, or in the folder of -d,
// its extension replaced by the format's.
std::string output_for(const std::string& input, const Format& to, const std::optional<std::string>& folder) {
  // With -d only the last part of the input's name is kept: "data/map.spc" and folder "out" give
  // "out/map.spc", whose ".spc" is then cut off for the new extension. A name without an extension
  // just gains one.
  std::string base = folder ? (fs::path(*folder) / fs::path(input).filename()).string() : input;
  const std::string ext = extension_of(base);
  return base.substr(0, base.size() - ext.size()) + std::string(to.extensions[0]);
}

// What a name opens: the file's device and inode when it exists, else the
// canonical path it would be created at.
struct Identity {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string canonical;
  bool operator==(const Identity& o) const {
    // Device and inode see through links and different spellings of one file. A file that exists
    // never equals one that does not, and two default identities are equal, which is why the
    // callers test for "-" first.
    return exists == o.exists && (exists ? dev == o.dev && ino == o.ino : canonical == o.canonical);
  }
};

Identity identity_of(const std::string& path) {
  Identity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return id;
  }
  std::error_code ec;
  // The part of the path that exists is resolved and the rest tidied, so "out/../a.xy" and "a.xy"
  // compare equal before either file is made.
  id.canonical = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
  return id;
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string in_quotes(const std::string& name) { return "'" + name + "'"; }

}  // namespace

std::string path_of(const std::string& name, bool output) {
  if (name != kStandard) return name;
  return output ? "/dev/stdout" : "/dev/stdin";
}

std::string numbered_name(const std::string& output, int k, int n) {
  const std::string ext = extension_of(output);
  std::string digits = std::to_string(k);
  const std::size_t width = std::to_string(n).size();
  // For k 7 and n 121 the width is 3, so "7" becomes "007" and map.xy gives map-007.xy. The test
  // keeps the unsigned subtraction from wrapping when k has more digits than n.
  digits.insert(0, width > digits.size() ? width - digits.size() : 0, '0');
  return output.substr(0, output.size() - ext.size()) + "-" + digits + ext;
}

Plan plan_jobs(const Options& o) {
  Plan p;
  auto wrong = [&](std::string why) {
    p.jobs.clear();
    p.error = std::move(why);
    return p;
  };
  if (o.folder && !is_folder(*o.folder)) return wrong("-d " + in_quotes(*o.folder) + " is not a folder");
  for (const std::string& given : o.inputs) {
    Job j;
    j.input = std::string(recio::trim_blanks(given));
    if (j.input.empty()) return wrong("a file name is empty");
    j.from = o.from ? o.from : j.input == kStandard ? nullptr : format_of_name(j.input);
    if (!j.from) {
      if (j.input == kStandard) return wrong("standard input needs -f FORMAT");
      return wrong("cannot tell the format of " + in_quotes(j.input) + " from its extension: give -f FORMAT");
    }
    if (o.action == Options::Action::Info) {
      p.jobs.push_back(j);
      continue;
    }
    // parse_options lets -o through with a single input only, so this name is not given to two
    // jobs. Without -o it has made sure that o.to is set for the last branch.
    if (o.output) {
      j.output = std::string(recio::trim_blanks(*o.output));
    } else if (j.input == kStandard) {
      return wrong("standard input has no name to write beside: give -o OUTPUT");
    } else {
      j.output = output_for(j.input, *o.to, o.folder);
    }
    if (j.output.empty()) return wrong("a file name is empty");
    // The format of -t wins over the output's extension: -o a.csv with -t xy writes XY.
    j.to = o.to ? o.to : j.output == kStandard ? nullptr : format_of_name(j.output);
    if (!j.to) {
      if (j.output == kStandard) return wrong("standard output needs -t FORMAT");
      return wrong("cannot tell the format of " + in_quotes(j.output) + " from its extension: give -t FORMAT");
    }
    if (j.output != kStandard && is_folder(j.output)) return wrong(in_quotes(j.output) + " is a folder");
    p.jobs.push_back(j);
  }
  if (o.action == Options::Action::Info) return p;

  // Every output is its own file, and none is an input.
  std::vector<Identity> inputs, outputs;
  // Standard input gets an empty identity as a placeholder, so that inputs[k] stays the input of
  // p.jobs[k]; outputs is kept in step the same way.
  for (const Job& j : p.jobs) inputs.push_back(j.input == kStandard ? Identity{} : identity_of(j.input));
  for (const Job& j : p.jobs) {
    if (j.output == kStandard) {
      outputs.push_back({});
      continue;
    }
    Identity out = identity_of(j.output);
    // All inputs are compared, not just the job's own, since an output may fall on a file that a
    // later job has yet to read.
    for (std::size_t k = 0; k < p.jobs.size(); ++k)
      if (p.jobs[k].input != kStandard && inputs[k] == out)
        return wrong(in_quotes(j.output) + " is the input " + (&p.jobs[k] == &j ? "itself" : in_quotes(p.jobs[k].input)) +
                     ": it would be overwritten");
    // outputs holds the earlier jobs only, so a pair is compared once. With -t xy -d out, a/m.spc
    // and b/m.spc both lead to out/m.xy, and the second is refused.
    for (std::size_t k = 0; k < outputs.size(); ++k)
      if (p.jobs[k].output != kStandard && outputs[k] == out)
        return wrong(in_quotes(p.jobs[k].input) + " and " + in_quotes(j.input) + " would both be written to " +
                     in_quotes(j.output));
    outputs.push_back(out);
  }
  return p;
}

}  // namespace cli
