#include "cli/plan.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "cli/walk.h"
#include "recio/text.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The name the output of -t takes: beside the input, or in the folder of -d,
// its extension replaced by the format's.
std::string output_for(const std::string& input, const Format& to, const std::optional<std::string>& folder) {
  std::string base = folder ? platform::joined(*folder, platform::name_of(platform::path_of(input).filename())) : input;
  const std::string ext = extension_of(base);
  return base.substr(0, base.size() - ext.size()) + std::string(to.extensions[0]);
}

std::optional<Identity> identity_of(const std::string& path) {
  Identity id;
  const platform::FileInfo info = platform::info_of(path);
  if (info.kind != platform::Kind::Missing) {
    if (info.kind != platform::Kind::Regular) return std::nullopt;
    id.exists = true;
    id.file = info.id;
    return id;
  }
  std::error_code ec;
  id.canonical = platform::compared_name(platform::name_of(fs::weakly_canonical(fs::absolute(platform::path_of(path), ec), ec)));
  return id;
}

bool is_folder(const std::string& path) { return platform::info_of(path).kind == platform::Kind::Folder; }

std::string in_quotes(const std::string& name) { return "'" + name + "'"; }

std::string last_part(const std::string& name) { return platform::name_of(platform::path_of(name).filename()); }

// A name the system takes for one of its devices is no file of the user's
// (Windows's CON, AUX, COM1, ...; its NUL alone is the null device).
std::string device_refusal(const std::string& name) {
  if (platform::system_device(name) != platform::SystemDevice::Other) return {};
  return in_quotes(name) + " is a device to the system, not a file (CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, "
         "with any extension; NUL alone is the null device)";
}

// Why an output may not have its name whatever file it is: a device of the
// system's, or an existing file of a folder that compares names without
// case, named in another case (PS.xy for PS.XY): it is replaced only when
// named as it is stored.
std::string name_refusal(const std::string& name) {
  if (std::string why = device_refusal(name); !why.empty()) return why;
  if (std::optional<std::string> stored = platform::stored_name(name); stored && *stored != last_part(name))
    return in_quotes(name) + " is the existing file " + in_quotes(*stored) +
           " (names that differ only in case are one file here): it is replaced only when named as it is stored";
  return {};
}

}  // namespace

std::optional<int> descriptor_named(const std::string& name) {
  if (name == kStandard || name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  constexpr std::string_view kFd = "/dev/fd/";
  if (!name.starts_with(kFd) || name.size() == kFd.size()) return std::nullopt;
  int fd = -1;
  const char* end = name.data() + name.size();
  auto [at, ec] = std::from_chars(name.data() + kFd.size(), end, fd);
  if (ec != std::errc() || at != end) return std::nullopt;
  return fd;
}

bool is_stream_output(const std::string& name) {
  return descriptor_named(name) || platform::info_of(name).kind == platform::Kind::Other;
}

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

namespace {

// Builds the jobs of one command line.
class Planner {
 public:
  explicit Planner(const Options& o) : o_(o) {}

  // Adds the jobs of one input as given; empty, or why the line is wrong.
  std::string add(const std::string& given) {
    const std::string input(recio::trim_blanks(given));
    if (input.empty()) return "a file name is empty";
    if (std::string why = device_refusal(input); !why.empty()) return why;
    if (input == kStandard) {
      if (!o_.from) return "standard input needs -f FORMAT";
      return add_job(input, o_.from, std::nullopt);
    }
    if (is_folder(input)) {
      if (!o_.recursive) return fail(input, "a folder: -r converts the files in it");
      for (const Found& f : walk(input, [this](std::string_view name) { return walked(name); }, o_.folder)) {
        if (!f.failure.empty()) {
          fail(f.path, f.failure);
          continue;
        }
        if (std::string why = add_job(f.path, o_.from ? o_.from : format_of_name(f.path), std::pair{input, f.below});
            !why.empty())
          return why;
      }
      return {};
    }
    const Format* from = o_.from ? o_.from : format_of_name(input);
    if (!from) return fail(input, "cannot tell its format from its extension: give -f FORMAT");
    return add_job(input, from, std::nullopt);
  }

  std::vector<Job> jobs;

 private:
  // The files of a folder that -r takes: those of the format of -f, else of
  // every format read but the output's.
  bool walked(std::string_view name) const {
    const Format* f = format_of_name(name);
    if (!f || !f->reads) return false;
    return o_.from ? f == o_.from : f != o_.to;
  }

  std::string fail(const std::string& input, std::string why) {
    Job j;
    j.input = input;
    j.failure = std::move(why);
    jobs.push_back(std::move(j));
    return {};
  }

  // The job of a file: `tree` is the folder given and the path beneath it
  // of a file that -r found.
  std::string add_job(const std::string& input, const Format* from,
                      const std::optional<std::pair<std::string, std::string>>& tree) {
    Job j;
    j.input = input;
    j.from = from;
    if (o_.action == Options::Action::Info) {
      jobs.push_back(j);
      return {};
    }
    if (o_.output) {
      j.output = std::string(recio::trim_blanks(*o_.output));
    } else if (j.input == kStandard) {
      return "standard input has no name to write beside: give -o OUTPUT";
    } else if (tree && o_.folder) {
      // Beneath -d as cp -r copies the folder: out/tree/a/s.csv for tree/a/s.spc.
      const std::string name = copied_name(tree->first);
      j.output = output_for(joined(name.empty() ? *o_.folder : joined(*o_.folder, name), tree->second), *o_.to, {});
      j.makes_folders = true;
    } else {
      j.output = output_for(j.input, *o_.to, o_.folder);
    }
    if (j.output.empty()) return "a file name is empty";
    j.to = o_.to ? o_.to : j.output == kStandard ? nullptr : format_of_name(j.output);
    if (!j.to) {
      if (j.output == kStandard) return "standard output needs -t FORMAT";
      return "cannot tell the format of " + in_quotes(j.output) + " from its extension: give -t FORMAT";
    }
    if (o_.wide && j.to->id != FormatId::Csv)
      return "--wide writes a csv table, and " + in_quotes(j.output) + " is " + std::string(j.to->name);
    if (j.output != kStandard && is_folder(j.output)) {
      if (!o_.recursive) return in_quotes(j.output) + " is a folder";
      j.failure = in_quotes(j.output) + " is a folder";
    }
    jobs.push_back(j);
    return {};
  }

  const Options& o_;
};

}  // namespace

Plan plan_jobs(const Options& o) {
  Plan p;
  auto wrong = [&](std::string why) {
    p.jobs.clear();
    p.checks.reset();
    p.error = std::move(why);
    return std::move(p);
  };
  if (o.folder && !is_folder(*o.folder)) return wrong("-d " + in_quotes(*o.folder) + " is not a folder");
  Planner planner(o);
  for (const std::string& given : o.inputs)
    if (std::string why = planner.add(given); !why.empty()) return wrong(why);
  p.jobs = std::move(planner.jobs);
  if (o.action == Options::Action::Info) return p;

  // An output that is an input or another input's: a wrong command line,
  // except where -r found the inputs, which fail each by itself. The checks
  // go on with the run: the names are looked up once.
  p.checks = std::make_unique<OutputChecks>(p.jobs);
  std::vector<std::size_t> failing;
  for (std::size_t k = 0; k < p.jobs.size(); ++k) {
    Job& j = p.jobs[k];
    if (!j.failure.empty() || j.output == kStandard) continue;
    if (std::string why = p.checks->planned_refusal(k); !why.empty()) {
      if (!o.recursive) return wrong(why);
      j.failure = why;
      failing.push_back(k);
    }
  }
  for (std::size_t k : failing) p.checks->drop(k);  // they write nothing
  return p;
}

OutputChecks::OutputChecks(std::span<const Job> jobs) {
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    inputs_.push_back(jobs[k].input);
    if (jobs[k].input != kStandard)
      if (std::optional<Identity> id = identity_of(jobs[k].input)) input_of_.emplace(*id, k);
    outputs_.push_back(jobs[k].output);
    output_id_.emplace_back();
    if (jobs[k].failure.empty() && !jobs[k].output.empty() && jobs[k].output != kStandard)
      if ((output_id_.back() = identity_of(jobs[k].output))) planned_by_[*output_id_.back()].push_back(k);
  }
}

std::string OutputChecks::refusal(std::size_t k, const std::string& name) const {
  if (is_folder(name)) return in_quotes(name) + " is a folder";
  if (std::string why = name_refusal(name); !why.empty()) return why;
  const std::optional<Identity> id = identity_of(name);
  return id ? refusal_of(k, name, *id) : std::string();
}

std::string OutputChecks::planned_refusal(std::size_t k) const {
  if (std::string why = name_refusal(outputs_[k]); !why.empty()) return why;
  return output_id_[k] ? refusal_of(k, outputs_[k], *output_id_[k]) : std::string();
}

void OutputChecks::drop(std::size_t k) {
  if (!output_id_[k]) return;
  if (auto planned = planned_by_.find(*output_id_[k]); planned != planned_by_.end()) std::erase(planned->second, k);
}

std::string OutputChecks::refusal_of(std::size_t k, const std::string& name, const Identity& id) const {
  if (auto in = input_of_.find(id); in != input_of_.end())
    return in_quotes(name) + " is the input " + (in->second == k ? "itself" : in_quotes(inputs_[in->second])) +
           ": it would be overwritten";
  std::optional<std::size_t> other;
  if (auto planned = planned_by_.find(id); planned != planned_by_.end())
    for (std::size_t j : planned->second)
      if (j != k) {
        other = j;
        break;
      }
  if (!other) {
    const std::lock_guard lock(mutex_);
    if (auto written = written_by_.find(id); written != written_by_.end() && written->second != k)
      other = written->second;
  }
  if (!other) return {};
  const std::size_t first = std::min(k, *other), second = std::max(k, *other);
  return in_quotes(inputs_[first]) + " and " + in_quotes(inputs_[second]) + " would both be written to " +
         in_quotes(name);
}

void OutputChecks::claim(std::size_t k, const platform::FileId& file) {
  const std::lock_guard lock(mutex_);
  written_by_.insert_or_assign(Identity{true, file, {}}, k);
}

void OutputChecks::withdraw(const platform::FileId& file) {
  const std::lock_guard lock(mutex_);
  written_by_.erase(Identity{true, file, {}});
}

}  // namespace cli
