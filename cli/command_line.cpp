#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "cli/info.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/plan.h"
#include "cli/usage.h"
#include "recio/os_write.h"
#include "recio/process.h"
#include "spcconv/conversion.h"
#include "spectrum/units.h"

namespace cli {
namespace {

using spectrum::Spectrum;
namespace conversion = spcconv::conversion;

// --x-units and --y-units: the units the user states, replacing what the
// input says of them (see spectrum::state_x_unit).
void state_units(spectrum::Description& d, const std::optional<std::string>& x, const std::optional<std::string>& y) {
  if (x) spectrum::state_x_unit(d, *x);
  if (y) spectrum::state_y_unit(d, *y);
}

// -m: the title the user states, replacing the input's memo or title (an
// output that holds no title says so in its note of what it does not hold).
void state_title(std::span<Spectrum> spectra, const std::string& memo) {
  for (Spectrum& s : spectra) s.description.title = memo;
}

// Writes a report of --help or --version to standard output: a failure to
// write it is the run's failure, as for any output. Returns the exit code.
int report(std::string_view text) {
  const recio::Status closed{recio::Condition::WriteRefused, EBADF};  // as if no null device stood in for it
  if (recio::Status e = recio::closed_at_start(1) ? closed : recio::write_fully(1, text.data(), text.size())) {
    Reporter(1).note("standard output", recio::describe(e));
    return 1;
  }
  return 0;
}

// A refusal of the command line's own.
[[noreturn]] void refuse(std::string name, std::string why) { throw recio::Failure(std::move(name), std::move(why)); }

class Conversion {
 public:
  Conversion(const Options& o, std::span<const Job> jobs, Reporter& reporter)
      : o_(o), reporter_(reporter), checks_(jobs) {
    w_.old_spc = o.old_spc;
    w_.width = o.width;
    w_.height = o.height;
  }

  // Converts job k; a failure is thrown as recio::Failure.
  void run(std::size_t k, const Job& job) {
    const spectrum::Selection which = o_.spectrum.value_or(spectrum::Selection{1});
    conversion::Reading reading = conversion::read(path_of(job.input, false), *job.from, which);
    std::vector<Spectrum>& spectra = reading.spectra;
    const std::int32_t count = reading.count;
    for (Spectrum& s : spectra) state_units(s.description, o_.x_units, o_.y_units);
    std::vector<std::string> notes;
    if (o_.memo) state_title(spectra, *o_.memo);
    if (!o_.spectrum && count > 1)
      notes.push_back("holds " + std::to_string(count) +
                      " spectra; the first is converted (--spectrum N takes spectrum N, --spectrum all takes every one)");
    // What the reading decided, once for the spectra that share it.
    for (const Spectrum& s : spectra)
      for (const std::string& n : s.notes)
        if (std::find(notes.begin(), notes.end(), n) == notes.end()) notes.push_back(n);
    for (const std::string& n : notes) reporter_.note(input_name(job.input), n);
    // A plot's heading when the spectrum has none: the input's own name.
    w_.title = job.input == kStandard ? "standard input" : std::filesystem::path(job.input).filename().string();
    if (std::string why = conversion::cannot_keep(*job.to, spectra, w_); !why.empty()) refuse(input_name(job.input), why);

    // One file for them all, or one a spectrum.
    std::vector<std::pair<std::string, std::span<const Spectrum>>> outputs;
    if (job.to->file_per_spectrum && spectra.size() > 1) {
      if (is_stream_output(job.output))
        refuse(input_name(job.input), (job.output == kStandard ? "standard output" : "'" + job.output + "'") +
                                          " takes one file, and " + std::string(job.to->name) +
                                          " writes one a spectrum: give -o NAME");
      for (std::size_t k = 0; k < spectra.size(); ++k)
        outputs.push_back({numbered_name(job.output, static_cast<int>(k + 1), count),
                           std::span<const Spectrum>(&spectra[k], 1)});
    } else {
      outputs.push_back({job.output, std::span<const Spectrum>(spectra)});
    }
    // The numbered names are known only now: each is checked as the plan
    // checked the outputs it knew, before anything is written.
    for (const auto& output : outputs)
      if (output.first != kStandard)
        if (std::string why = checks_.refusal(k, output.first); !why.empty()) refuse(input_name(job.input), why);
    write_all(k, job, outputs);
    for (const auto& [name, group] : outputs)
      if (std::int64_t alike = conversion::abscissae_shown_alike(*job.to, group.front()))
        reporter_.note(name, std::to_string(alike) + " neighbouring abscissae are shown alike with three decimals "
                                                     "(csv keeps every digit: -t csv)");
  }

 private:
  // Every output is written to its temporary file first, and only when all
  // are complete are they put in place.
  void write_all(std::size_t k, const Job& job,
                 const std::vector<std::pair<std::string, std::span<const Spectrum>>>& outputs) {
    std::vector<OutputFile> files;
    std::vector<std::vector<std::string>> notes;
    files.reserve(outputs.size());
    try {
      for (const auto& [name, group] : outputs) {
        OutputFile& file = files.emplace_back(name);
        if (!file.failure().empty()) refuse(output_name(name), file.failure());
        // The writers reach the temporary file through its descriptor, never by its name.
        notes.push_back(conversion::write(recio::Endpoint::descriptor(file.temporary(), file.descriptor()), *job.to,
                                          group, w_));
        if (std::string why = file.finish(); !why.empty()) refuse(output_name(name), why);
      }
    } catch (recio::Failure& f) {
      for (const OutputFile& file : files)  // the user knows the destination, not the temporary file
        if (f.name == file.temporary()) f.name = output_name(file.destination());
      throw;
    }
    for (OutputFile& file : files) {
      if (std::string why = file.commit(); !why.empty()) refuse(output_name(file.destination()), why);
      checks_.written(k, file.destination());
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!files[i].note().empty()) reporter_.note(output_name(files[i].destination()), files[i].note());
      for (const std::string& n : notes[i]) reporter_.note(output_name(files[i].destination()), n);
    }
  }

  const Options& o_;
  Reporter& reporter_;
  spcconv::WriteOptions w_;
  OutputChecks checks_;
};

}  // namespace

int run_command_line(std::span<const std::string> args) {
  Parsed parsed = parse_options(args);
  if (!parsed.error.empty()) {
    Reporter(1).usage_error(parsed.error);
    return 2;
  }
  const Options& o = parsed.options;
  if (o.action == Options::Action::Help) return report(kUsage);
  if (o.action == Options::Action::Version) return report("spcconv " SPCCONV_VERSION "\n");
  Plan plan = plan_jobs(o);
  if (!plan.error.empty()) {
    Reporter(1).usage_error(plan.error);
    return 2;
  }

  OutputFile::remove_on_signals();
  if (o.action == Options::Action::Info) {
    Reporter reporter(1);  // no progress between the lines of standard output
    return print_info(plan.jobs, reporter) > 0 ? 1 : 0;
  }
  Reporter reporter(static_cast<int>(plan.jobs.size()));
  Conversion conversion(o, plan.jobs, reporter);
  int converted = 0, failed = 0;
  for (std::size_t k = 0; k < plan.jobs.size(); ++k) {
    const Job& job = plan.jobs[k];
    reporter.progress(static_cast<int>(k + 1), job.input);
    try {
      conversion.run(k, job);
      ++converted;
      continue;
    } catch (const recio::Failure& f) {
      reporter.failure(f.name.empty() || f.name == path_of(job.input, false) ? input_name(job.input) : f.name, f);
    } catch (const std::bad_alloc&) {
      reporter.failure(input_name(job.input), recio::Failure({}, "out of memory"));
    }
    ++failed;
    recio::restore_memory_reserve();  // for the next input
  }
  reporter.summary(converted, failed);
  return failed > 0 ? 1 : 0;
}

}  // namespace cli
