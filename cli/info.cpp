#include "cli/info.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "recio/display_text.h"
#include "recio/file_statements.h"
#include "recio/process.h"
#include "recio/write.h"
#include "spectrum/dates.h"
#include "spectrum/even_axis.h"
#include "spectrum/units.h"

namespace cli {
namespace {

constexpr int kInfoUnit = 7;

// A value of the file (or its name) on its one line, shown as the terminal
// shows any text of a file: a script that splits on lines reads every record.
void text_line(recio::Runtime& rt, std::string_view key, std::string_view value) {
  static constexpr recio::Layout kText("(A,\": \",A)");
  if (!value.empty()) recio::write_formatted(rt, kInfoUnit, kText, {key, std::string_view(recio::display_text(value))});
}

void number_line(recio::Runtime& rt, std::string_view key, float value) {
  static constexpr recio::Layout kNumber("(A,\": \",G0)");
  recio::write_formatted(rt, kInfoUnit, kNumber, {key, value});
}

void count_line(recio::Runtime& rt, std::string_view key, std::int32_t value) {
  static constexpr recio::Layout kCount("(A,\": \",G0)");
  recio::write_formatted(rt, kInfoUnit, kCount, {key, value});
}

// The date read, or none, beside what the file holds where it keeps one, so
// that the user sees what was decided; nothing when the file keeps no date.
void date_line(recio::Runtime& rt, const spectrum::Description& d) {
  const std::string date = d.date.known() ? spectrum::date_text(d.date) : "none";
  if (d.date_text.empty()) {
    if (d.date.known()) text_line(rt, "date", date);
    return;
  }
  text_line(rt, "date", date + " (" + d.date_text + ")");
}

// A unit, and how it was decided: the SPC code it is, or that no code names
// its words, or that nobody stated it (every output then says arbitrary).
std::string unit_text(const std::string& title, const std::string& label, const std::optional<std::uint8_t>& code) {
  if (code) return title + ", SPC code " + std::to_string(*code);
  if (!label.empty()) return title + ", no SPC code";
  return "not stated (arbitrary)";
}

// The flags byte of an SPC file with the names of the bits it sets.
void flags_line(recio::Runtime& rt, std::uint8_t flags) {
  static constexpr recio::Layout kFlags("(\"flags: \",Z2.2,\"h\",A)");
  static constexpr std::string_view kNames[8] = {"16-bit ordinates", "chromatogram", "several spectra",
                                                 "Z values in any order", "Z values ordered", "axis labels",
                                                 "X-Y pairs of their own", "stored abscissae"};
  std::string names;
  for (int bit = 0; bit < 8; ++bit)
    if (flags & (1 << bit)) names += (names.empty() ? " (" : ", ") + std::string(kNames[bit]);
  if (!names.empty()) names += ")";
  recio::write_formatted(rt, kInfoUnit, kFlags, {std::int32_t{flags}, std::string_view(names)});
}

void describe(recio::Runtime& rt, const Job& job, std::int32_t count, const spectrum::Spectrum& s) {
  const spectrum::Description& d = s.description;
  text_line(rt, "file", input_name(job.input));
  const std::string format = d.format.empty() ? std::string(job.from->name) : d.format;
  text_line(rt, "format", d.version.empty() ? format : format + " " + d.version);
  count_line(rt, "spectra", count);
  count_line(rt, "points", s.NPTS);
  if (s.NPTS > 0) {
    number_line(rt, "first abscissa", s.x(1));
    number_line(rt, "last abscissa", s.x(s.NPTS));
    text_line(rt, "axis", spectrum::axis_words(s));
  }
  text_line(rt, "x units", unit_text(spectrum::x_axis_title(d), d.x_label, d.x_code));
  text_line(rt, "y units", unit_text(spectrum::y_axis_title(d), d.y_label, d.y_code));
  text_line(rt, "title", d.title);
  date_line(rt, d);
  text_line(rt, "resolution", d.resolution);
  text_line(rt, "instrument", d.instrument);
  if (job.from->id == FormatId::Spc) flags_line(rt, d.flags);
  if (d.w_planes > 0) {
    static constexpr recio::Layout kPlanes("(\"w planes: \",G0,\" (step \",G0,\")\")");
    recio::write_formatted(rt, kInfoUnit, kPlanes, {static_cast<std::int32_t>(d.w_planes), d.w_step});
  }
  // The file's other texts as it writes them: an SPC log line, a JCAMP-DX record.
  const bool spc = d.format == "SPC";
  for (const spectrum::Record& r : d.records)
    text_line(rt, "record", spc ? spectrum::log_line_of(r) : "##" + r.label + "=" + r.value);
  if (!d.log_binary.empty()) count_line(rt, "log binary bytes", static_cast<std::int32_t>(d.log_binary.size()));
  for (const std::string& n : s.notes) text_line(rt, "note", n);
}

}  // namespace

int print_info(recio::Runtime& rt, spc::UnitPool& pool, std::span<const Job> jobs, Reporter& reporter) {
  int failed = 0;
  bool first = true;
  for (const Job& job : jobs) {
    try {
      std::vector<spectrum::Spectrum> spectra;
      const std::int32_t count =
          read_input(rt, pool, *job.from, path_of(job.input, false), spectrum::Selection{1}, spectra);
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
      describe(rt, job, count, spectra.front());
      recio::close(rt, kInfoUnit);
    } catch (const recio::Failure& f) {
      reporter.failure(f.name.empty() || f.name == path_of(job.input, false) ? input_name(job.input) : f.name, f);
      recover_after_failure(rt);
      ++failed;
    }
  }
  return failed;
}

}  // namespace cli
