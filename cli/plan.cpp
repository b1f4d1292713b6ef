#include "cli/plan.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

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
    if (std::string why = device_refusal(j.input); !why.empty()) return wrong(why);
    j.from = o.from ? o.from : j.input == kStandard ? nullptr : format_of_name(j.input);
    if (!j.from) {
      if (j.input == kStandard) return wrong("standard input needs -f FORMAT");
      return wrong("cannot tell the format of " + in_quotes(j.input) + " from its extension: give -f FORMAT");
    }
    if (o.action == Options::Action::Info) {
      p.jobs.push_back(j);
      continue;
    }
    if (o.output) {
      j.output = std::string(recio::trim_blanks(*o.output));
    } else if (j.input == kStandard) {
      return wrong("standard input has no name to write beside: give -o OUTPUT");
    } else {
      j.output = output_for(j.input, *o.to, o.folder);
    }
    if (j.output.empty()) return wrong("a file name is empty");
    j.to = o.to ? o.to : j.output == kStandard ? nullptr : format_of_name(j.output);
    if (!j.to) {
      if (j.output == kStandard) return wrong("standard output needs -t FORMAT");
      return wrong("cannot tell the format of " + in_quotes(j.output) + " from its extension: give -t FORMAT");
    }
    if (j.output != kStandard && is_folder(j.output)) return wrong(in_quotes(j.output) + " is a folder");
    p.jobs.push_back(j);
  }
  if (o.action == Options::Action::Info) return p;

  const OutputChecks checks(p.jobs);
  for (std::size_t k = 0; k < p.jobs.size(); ++k)
    if (p.jobs[k].output != kStandard)
      if (std::string why = checks.refusal(k, p.jobs[k].output); !why.empty()) return wrong(why);
  return p;
}

OutputChecks::OutputChecks(std::span<const Job> jobs) {
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    inputs_.push_back(jobs[k].input);
    if (jobs[k].input != kStandard)
      if (std::optional<Identity> id = identity_of(jobs[k].input)) input_of_.emplace(*id, k);
    if (!jobs[k].output.empty() && jobs[k].output != kStandard)
      if (std::optional<Identity> id = identity_of(jobs[k].output)) planned_by_.emplace(*id, k);
  }
}

std::string OutputChecks::refusal(std::size_t k, const std::string& name) const {
  if (is_folder(name)) return in_quotes(name) + " is a folder";
  if (std::string why = device_refusal(name); !why.empty()) return why;
  // A folder that compares names without case holds PS.XY under the name
  // PS.xy too: it is replaced only when named as it is stored.
  if (std::optional<std::string> stored = platform::stored_name(name); stored && *stored != last_part(name))
    return in_quotes(name) + " is the existing file " + in_quotes(*stored) +
           " (names that differ only in case are one file here): it is replaced only when named as it is stored";
  const std::optional<Identity> id = identity_of(name);
  if (!id) return {};
  if (auto in = input_of_.find(*id); in != input_of_.end())
    return in_quotes(name) + " is the input " + (in->second == k ? "itself" : in_quotes(inputs_[in->second])) +
           ": it would be overwritten";
  for (const auto* by : {&planned_by_, &written_by_}) {
    auto other = by->find(*id);
    if (other == by->end() || other->second == k) continue;
    const std::size_t first = std::min(k, other->second), second = std::max(k, other->second);
    return in_quotes(inputs_[first]) + " and " + in_quotes(inputs_[second]) + " would both be written to " +
           in_quotes(name);
  }
  return {};
}

void OutputChecks::written(std::size_t k, const std::string& name) {
  if (std::optional<Identity> id = identity_of(name)) written_by_.emplace(*id, k);
}

}  // namespace cli
