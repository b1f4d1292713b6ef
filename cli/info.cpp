#include "cli/info.h"

#include <string>
#include <vector>

#include "cli/convert.h"
#include "recio/file_statements.h"
#include "recio/write.h"
#include "spectrum/even_axis.h"
#include "spectrum/units.h"

namespace cli {
namespace {

constexpr int kInfoUnit = 7;

void text_line(recio::Runtime& rt, std::string_view key, std::string_view value) {
  static constexpr recio::Layout kText("(A,\": \",A)");
  if (!value.empty()) recio::write_formatted(rt, kInfoUnit, kText, {key, value});
}

void number_line(recio::Runtime& rt, std::string_view key, float value) {
  static constexpr recio::Layout kNumber("(A,\": \",G0)");
  recio::write_formatted(rt, kInfoUnit, kNumber, {key, value});
}

void count_line(recio::Runtime& rt, std::string_view key, std::int32_t value) {
  static constexpr recio::Layout kCount("(A,\": \",G0)");
  recio::write_formatted(rt, kInfoUnit, kCount, {key, value});
}

void date_line(recio::Runtime& rt, const spectrum::Date& d) {
  static constexpr recio::Layout kDate("(\"date: \",I4.4,\"-\",I2.2,\"-\",I2.2,\" \",I2.2,\":\",I2.2)");
  // std::int32_t of each field: the layout's integer items.
  if (d.known()) recio::write_formatted(rt, kInfoUnit, kDate, {std::int32_t{d.year}, std::int32_t{d.month},
                                                               std::int32_t{d.day}, std::int32_t{d.hour},
                                                               std::int32_t{d.minute}});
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
  text_line(rt, "file", job.input);
  const std::string format = d.format.empty() ? std::string(job.from->name) : d.format;
  text_line(rt, "format", d.version.empty() ? format : format + " " + d.version);
  count_line(rt, "spectra", count);
  count_line(rt, "points", s.NPTS);
  if (s.NPTS > 0) {
    number_line(rt, "first abscissa", s.x(1));
    number_line(rt, "last abscissa", s.x(s.NPTS));
    text_line(rt, "axis", spectrum::axis_words(s));
  }
  text_line(rt, "x units", spectrum::x_axis_title(d));
  text_line(rt, "y units", spectrum::y_axis_title(d));
  text_line(rt, "title", d.title);
  date_line(rt, d.date);
  text_line(rt, "resolution", d.resolution);
  text_line(rt, "instrument", d.instrument);
  if (job.from->id == FormatId::Spc) flags_line(rt, d.flags);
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
      if (recio::Status e = rt.units().connect_standard_output(kInfoUnit, "standard output"))
        rt.fail({"standard output", recio::describe(e)});
      static constexpr recio::Layout kBlank("()");
      if (!first) recio::write_formatted(rt, kInfoUnit, kBlank, {});
      first = false;
      describe(rt, job, count, spectra.front());
      recio::close(rt, kInfoUnit);
    } catch (const recio::Failure& f) {
      reporter.failure(f.name.empty() || f.name == path_of(job.input, false) ? std::string(job.input) : f.name, f);
      recover_after_failure(rt);
      ++failed;
    }
  }
  return failed;
}

}  // namespace cli
