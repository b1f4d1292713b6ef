#include "cli/info.h"

#include <cerrno>
#include <string>

#include "recio/display_text.h"
#include "recio/file_statements.h"
#include "recio/process.h"
#include "recio/write.h"
#include "spcconv/conversion.h"

namespace cli {
namespace {

constexpr int kInfoUnit = 7;

// The lines of one input: each value of the file (or its name) on its one
// line, shown as the terminal shows any text of a file, so that a script
// that splits on lines reads every record.
void print(recio::Runtime& rt, const spcconv::Info& lines) {
  static constexpr recio::Layout kLine("(A,\": \",A)");
  for (const auto& [key, value] : lines)
    recio::write_formatted(rt, kInfoUnit, kLine, {std::string_view(key), std::string_view(recio::display_text(value))});
}

}  // namespace

int print_info(std::span<const Job> jobs, Reporter& reporter) {
  int failed = 0;
  bool first = true;
  for (const Job& job : jobs) {
    if (!job.failure.empty()) {  // a format not told, a folder without -r: one failed input
      reporter.failure(input_name(job.input), recio::Failure({}, job.failure));
      ++failed;
      continue;
    }
    recio::Runtime rt(recio::Profile::modern());  // the lines' own: nothing of a failed input stays
    try {
      const spcconv::conversion::Reading reading =
          spcconv::conversion::read(path_of(job.input, false), *job.from, spectrum::Selection{1});
      // Standard output as it stands: written from where it is, never cut (a
      // report that a shell appends to a file). One that was closed when the
      // process started refuses it.
      const recio::Endpoint out = recio::Endpoint::descriptor("standard output", 1);
      const recio::OpenOptions text{.form = recio::Form::Text, .use = recio::Use::Write, .lf_line_ends = true};
      const recio::Status closed{recio::Condition::WriteRefused, EBADF};
      if (recio::Status e = recio::closed_at_start(1) ? closed : recio::open(rt, kInfoUnit, out, text, recio::Handles::Everything))
        rt.fail({"standard output", recio::describe(e)});
      static constexpr recio::Layout kBlank("()");
      if (!first) recio::write_formatted(rt, kInfoUnit, kBlank, {});
      first = false;
      print(rt, spcconv::conversion::info(*job.from, input_name(job.input), reading));
      recio::close(rt, kInfoUnit);
    } catch (const recio::Failure& f) {
      reporter.failure(f.name.empty() || f.name == path_of(job.input, false) ? input_name(job.input) : f.name, f);
      recio::restore_memory_reserve();
      ++failed;
    }
  }
  return failed;
}

}  // namespace cli
