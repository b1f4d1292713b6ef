#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "cli/in_order.h"
#include "cli/info.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/plan.h"
#include "cli/usage.h"
#include "platform/system.h"
#include "recio/os_write.h"
#include "recio/process.h"
#include "recio/status.h"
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

// What one conversion did, and its messages in their order, kept until its
// turn comes.
struct Outcome {
  enum class Kind { Converted, Skipped, Failed } kind = Kind::Failed;
  std::vector<std::string> lines;
};

// An output that -n keeps: a name that exists, but for what is written to as
// it stands (standard output, a device, a FIFO); a link that leads nowhere
// is kept too, and nothing is written through it.
bool kept_by_no_clobber(const std::string& name) {
  return name != kStandard && platform::name_exists(name) && !is_stream_output(name);
}

constexpr std::string_view kKept = "the file exists: it is left as it is (-n)";

using Outputs = std::vector<std::pair<std::string, std::span<const Spectrum>>>;

// The conversions of one command line. run() may be called for several jobs
// at once, on threads of their own: each keeps what it has to tell, and
// shares only the checks of the outputs, which are safe for that.
class Conversion {
 public:
  Conversion(const Options& o, std::span<const Job> jobs, OutputChecks& checks) : o_(o), jobs_(jobs), checks_(checks) {
    w_.old_spc = o.old_spc;
    w_.width = o.width;
    w_.height = o.height;
    w_.wide = o.wide;
  }

  Outcome run(std::size_t k) {
    const Job& job = jobs_[k];
    Outcome out;
    try {
      if (!job.failure.empty()) refuse(input_name(job.input), job.failure);
      out.kind = convert(k, job, out.lines);
    } catch (const recio::Failure& f) {
      out.lines.push_back(failure_line(f.name.empty() || f.name == path_of(job.input, false) ? input_name(job.input) : f.name, f));
    } catch (const std::bad_alloc&) {
      out.lines.push_back(failure_line(input_name(job.input), recio::Failure({}, "out of memory")));
    }
    if (out.kind == Outcome::Kind::Failed) recio::restore_memory_reserve();  // for the next input
    return out;
  }

 private:
  // Converts the job; a failure is thrown as recio::Failure.
  Outcome::Kind convert(std::size_t k, const Job& job, std::vector<std::string>& lines) {
    auto note = [&](std::string_view file, std::string_view text) { lines.push_back(note_line(file, text)); };
    // Where the output's name is known before the input is read, -n keeps it unread.
    const bool numbered = o_.spectrum && o_.spectrum->all() && job.to->file_per_spectrum && !o_.wide;
    if (o_.no_clobber && !numbered && kept_by_no_clobber(job.output)) {
      note(output_name(job.output), kKept);
      return Outcome::Kind::Skipped;
    }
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
    for (const std::string& n : notes) note(input_name(job.input), n);
    spcconv::WriteOptions w = w_;
    // A plot's heading when the spectrum has none: the input's own name.
    w.title = job.input == kStandard ? "standard input" : platform::name_of(platform::path_of(job.input).filename());
    if (std::string why = conversion::cannot_keep(*job.to, spectra, w); !why.empty()) refuse(input_name(job.input), why);

    // One file for them all, or one a spectrum.
    Outputs outputs;
    if (job.to->file_per_spectrum && spectra.size() > 1 && !o_.wide) {
      if (is_stream_output(job.output))
        refuse(input_name(job.input), (job.output == kStandard ? "standard output" : "'" + job.output + "'") +
                                          " takes one file, and " + std::string(job.to->name) +
                                          " writes one a spectrum: give -o NAME");
      for (std::size_t i = 0; i < spectra.size(); ++i)
        outputs.push_back({numbered_name(job.output, static_cast<int>(i + 1), count),
                           std::span<const Spectrum>(&spectra[i], 1)});
    } else {
      outputs.push_back({job.output, std::span<const Spectrum>(spectra)});
    }
    // The numbered names are known only now: each is checked as the plan
    // checked the outputs it knew, before anything is written.
    for (const auto& output : outputs)
      if (output.first != kStandard)
        if (std::string why = checks_.refusal(k, output.first); !why.empty()) refuse(input_name(job.input), why);
    if (o_.no_clobber) {
      std::erase_if(outputs, [&](const auto& output) {
        if (!kept_by_no_clobber(output.first)) return false;
        note(output_name(output.first), kKept);
        return true;
      });
      if (outputs.empty()) return Outcome::Kind::Skipped;
    }
    if (job.makes_folders) make_folders(platform::path_of(job.output).parent_path());
    if (write_all(k, job, outputs, w, lines) == 0) return Outcome::Kind::Skipped;
    for (const auto& [name, group] : outputs)
      if (std::int64_t alike = conversion::abscissae_shown_alike(*job.to, group.front()))
        note(name, std::to_string(alike) + " neighbouring abscissae are shown alike with three decimals "
                                           "(csv keeps every digit: -t csv)");
    return Outcome::Kind::Converted;
  }

  // The folders of an output that -r -d makes again (as mkdir -p does, with
  // the mode a new folder gets).
  static void make_folders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder))
      refuse(platform::name_of(folder), "cannot create the folder: " + recio::system_words(ec.value()));
  }

  // Every output is written to its temporary file first, and only when all
  // are complete are they put in place. Returns how many were put in place
  // (-n keeps those that another has put there meanwhile).
  int write_all(std::size_t k, const Job& job, const Outputs& outputs, const spcconv::WriteOptions& w,
                std::vector<std::string>& lines) {
    std::vector<OutputFile> files;
    std::vector<std::vector<std::string>> notes;
    files.reserve(outputs.size());
    try {
      for (const auto& [name, group] : outputs) {
        OutputFile& file = files.emplace_back(name);
        if (!file.failure().empty()) refuse(output_name(name), file.failure());
        // The writers reach the temporary file through its descriptor, never by its name.
        notes.push_back(conversion::write(recio::Endpoint::descriptor(file.temporary(), file.descriptor()), *job.to,
                                          group, w));
        if (std::string why = file.finish(); !why.empty()) refuse(output_name(name), why);
      }
    } catch (recio::Failure& f) {
      for (const OutputFile& file : files)  // the user knows the destination, not the temporary file
        if (f.name == file.temporary()) f.name = output_name(file.destination());
      throw;
    }
    int placed = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      OutputFile& file = files[i];
      if (!put_in_place(k, file)) {
        lines.push_back(note_line(output_name(file.destination()), kKept));
        notes[i].clear();
        continue;
      }
      ++placed;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!files[i].note().empty()) lines.push_back(note_line(output_name(files[i].destination()), files[i].note()));
      for (const std::string& n : notes[i]) lines.push_back(note_line(output_name(files[i].destination()), n));
    }
    return placed;
  }

  // Puts a finished output in place, claimed first, by a rename that never
  // replaces: a name found taken is the file of another output of the run
  // (a name that the file system makes one with this one: it fails), or, as
  // it was before the run, replaced, or kept by -n. Returns false for kept.
  bool put_in_place(std::size_t k, OutputFile& file) {
    const bool claimed = file.replaces();
    if (claimed) checks_.claim(k, file.identity());
    auto withdrawn = [&](const std::string& why) {
      if (claimed) checks_.withdraw(file.identity());
      file.discard();
      refuse(output_name(file.destination()), why);
    };
    if (std::string why = file.commit(OutputFile::Existing::Keep); !why.empty()) withdrawn(why);
    if (!file.present()) return true;
    if (o_.no_clobber) {
      if (claimed) checks_.withdraw(file.identity());
      file.discard();
      return false;
    }
    if (std::string why = checks_.refusal(k, file.destination()); !why.empty()) withdrawn(why);
    if (std::string why = file.commit(); !why.empty()) withdrawn(why);
    return true;
  }

  const Options& o_;
  std::span<const Job> jobs_;
  spcconv::WriteOptions w_;
  OutputChecks& checks_;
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
  const std::size_t n = plan.jobs.size();
  Reporter reporter(static_cast<int>(n), o.no_clobber);
  Conversion conversion(o, plan.jobs, *plan.checks);
  Tally tally;
  // The conversions may run on several threads; their messages come out in
  // the order of the inputs, as one thread writes them, and the progress line
  // names the input whose turn it is.
  run_in_order<Outcome>(
      n, o.jobs, 16 * static_cast<std::size_t>(o.jobs), [&](std::size_t k) { return conversion.run(k); },
      [&](std::size_t k) { reporter.progress(static_cast<int>(k + 1), plan.jobs[k].input); },
      [&](std::size_t, Outcome&& out) {
        for (std::string& line : out.lines) reporter.line(std::move(line));
        ++(out.kind == Outcome::Kind::Converted ? tally.converted
           : out.kind == Outcome::Kind::Skipped ? tally.skipped
                                                : tally.failed);
      });
  reporter.summary(tally);
  return tally.failed > 0 ? 1 : 0;
}

}  // namespace cli
