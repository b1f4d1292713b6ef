// The public calls (spcconv.h): each a thin layer over the conversions
// (spcconv/conversion.h), with the spectra made whole on either side and the
// record layer's failures as spcconv::Error.
#include <algorithm>
#include <string>
#include <utility>

#include "recio/endpoint.h"
#include "recio/failure.h"
#include "spcconv/conversion.h"
#include "spcconv/formats.h"
#include "spcconv/spcconv.h"
#include "spcconv/spectra.h"
#include "spectrum/units.h"

namespace spcconv {
namespace {

// Runs a call: a failure of the record layer or of the library's own is
// thrown as the public Error.
template <class Call>
auto guarded(Call call) {
  try {
    return call();
  } catch (const recio::Failure& f) {
    // Only recio::Failure is turned into the public Error, field by field; another exception, such
    // as std::bad_alloc, leaves the call as it was thrown.
    throw Error(f.name, f.reason, f.line, f.text, f.report);
  }
}

// A format given by the caller wins even when the name's extension tells another. Without one the
// source's name decides, for bytes in memory as much as for a file, so unnamed bytes need the
// format given.
const FormatEntry& format_of_source(const Source& source, std::optional<Format> format) {
  if (format) return entry(*format);
  if (const FormatEntry* f = entry_of_path(source.name())) return *f;
  throw Error(source.name(), "cannot tell the format of '" + source.name() + "' from its extension: give the format");
}

recio::Endpoint endpoint_of(const Source& source) {
  // Bytes are handled before the check for an empty name, because their name only labels them,
  // while for a file it is the path to open.
  if (source.is_bytes()) return recio::Endpoint::bytes(source.name(), source.data());
  if (source.name().empty()) throw Error({}, "a file name is empty");
  return recio::Endpoint(source.name());
}

// Only the lower bound can be checked here. How many spectra there are is known once the source is
// read, and the format's reader refuses an index beyond them.
spectrum::Selection selection_of(Which which, const std::string& name) {
  if (which.every()) return spectrum::Selection::every();
  if (which.index() < 1) throw Error(name, "there is no spectrum " + std::to_string(which.index()) + ": they count from 1");
  return spectrum::Selection{which.index()};
}

std::vector<spectrum::Spectrum> inner_spectra(std::span<const Spectrum> spectra, const std::string& name) {
  std::vector<spectrum::Spectrum> inner;
  inner.reserve(spectra.size());
  for (const Spectrum& s : spectra) inner.push_back(inner_spectrum(s, name));
  return inner;
}

// What a format of one spectrum a file cannot take: several of them (but
// for csv's wide table).
std::string one_a_file(const FormatEntry& to, std::size_t count, const WriteOptions& options) {
  // An empty text means no objection. Three spectra for a one-a-file format give "3 spectra: the
  // ...", while one or none passes; the wide option lifts the limit for csv alone.
  if (!to.file_per_spectrum || count <= 1 || (options.wide && to.id == Format::Csv)) return {};
  return std::to_string(count) + " spectra: the " + std::string(to.called) +
         " format holds one a file (write each to a file of its own; SPC holds them all)";
}

// The writing of spectra of any origin: refused where the format cannot
// keep them, else written, with the note of abscissae its layout shows alike.
std::vector<std::string> write_to(const recio::Endpoint& target, Format format, std::span<const Spectrum> spectra,
                                  const WriteOptions& options) {
  const FormatEntry& to = entry(format);
  // The refusals run from cheap to costly: the two that need no points come before inner_spectra
  // converts every spectrum, and all of them come before conversion::write is called on the
  // target.
  if (!to.writes) throw Error(target.name(), "spcconv does not write " + std::string(to.name));
  if (std::string why = one_a_file(to, spectra.size(), options); !why.empty()) throw Error(target.name(), why);
  const std::vector<spectrum::Spectrum> inner = inner_spectra(spectra, target.name());
  if (std::string why = conversion::cannot_keep(to, inner, options); !why.empty()) throw Error(target.name(), why);
  std::vector<std::string> notes = conversion::write(target, to, inner, options);
  // front() needs at least one spectrum. A count of zero is false in the inner condition, so it
  // adds no note.
  if (!inner.empty())
    if (const std::int64_t alike = conversion::abscissae_shown_alike(to, inner.front()))
      notes.push_back(std::to_string(alike) + " neighbouring abscissae are shown alike with three decimals (csv keeps every digit)");
  return notes;
}

}  // namespace

Error::Error(std::string file, std::string reason, std::int64_t line, std::string text, std::string report)
    : file_(std::move(file)), reason_(std::move(reason)), line_(line), text_(std::move(text)), report_(std::move(report)) {
  message_ = file_;
  if (line_ > 0) message_ += ":" + std::to_string(line_);
  message_ += (message_.empty() ? "" : ": ") + reason_;
  // The text is quoted only beside a line number; without one it stays in text_ and out of the
  // message.
  if (line_ > 0 && !text_.empty()) message_ += " in '" + text_ + "'";
  if (!report_.empty()) message_ += " [" + report_ + "]";
}

std::optional<Format> format_named(std::string_view name_or_code) {
  const FormatEntry* f = entry_named(name_or_code);
  return f ? std::optional<Format>(f->id) : std::nullopt;
}

std::optional<Format> format_of_path(std::string_view path) {
  const FormatEntry* f = entry_of_path(path);
  return f ? std::optional<Format>(f->id) : std::nullopt;
}

std::optional<Format> format_of(std::string_view name_code_or_path) {
  // Names and codes are tried before extensions, so a bare word that is both a format name and a
  // file name counts as the format.
  if (std::optional<Format> f = format_named(name_code_or_path)) return f;
  return format_of_path(name_code_or_path);
}

std::string x_axis_title(const Description& d) { return spectrum::x_axis_title(inner_description(d)); }
std::string y_axis_title(const Description& d) { return spectrum::y_axis_title(inner_description(d)); }

// The unit rules work on the inner description, so d is converted, changed there, and only the
// code and label are copied back. The two go together: words that no code names leave a label
// without a code, and copying one alone could pair it with the old other.
void state_x_unit(Description& d, std::string_view words) {
  spectrum::Description inner = inner_description(d);
  spectrum::state_x_unit(inner, words);
  d.x_code = inner.x_code;
  d.x_label = inner.x_label;
}

void state_y_unit(Description& d, std::string_view words) {
  spectrum::Description inner = inner_description(d);
  spectrum::state_y_unit(inner, words);
  d.y_code = inner.y_code;
  d.y_label = inner.y_label;
}

void define_axis(Spectrum& s, double x_first, double x_last) {
  guarded([&] {
    // The new definition has to be complete, and the old abscissae and decimals gone, before the
    // conversion below, which reads them from s.
    s.axis = Spectrum::Axis::Defined;
    s.x_first = x_first;
    s.x_last = x_last;
    s.x_first_decimal = s.x_last_decimal = std::nullopt;
    s.x.clear();
    // The abscissae come from a round trip through the inner spectrum, so they are the ones the
    // conversions themselves work with. The right side is finished before s.x is assigned.
    s.x = public_spectrum(inner_spectrum(s, "spectrum")).x;
  });
}

Reading read(const Source& source, std::optional<Format> format, Which which) {
  return guarded([&] {
    const FormatEntry& from = format_of_source(source, format);
    const spectrum::Selection selection = selection_of(which, source.name());
    conversion::Reading inner = conversion::read(endpoint_of(source), from, selection);
    Reading r;
    // The count is what the source holds, not what was selected: asking for spectrum 2 of 5 gives
    // a count of 5 and one spectrum.
    r.count = inner.count;
    // The reference is not const because each inner spectrum is emptied at the end of its turn;
    // its notes and points must be taken before that.
    for (spectrum::Spectrum& s : inner.spectra) {
      for (const std::string& n : s.notes)  // what the reading decided, once for the spectra that share it
        if (std::find(r.notes.begin(), r.notes.end(), n) == r.notes.end()) r.notes.push_back(n);
      r.spectra.push_back(public_spectrum(s));
      s = spectrum::Spectrum(0);  // its points are given back as soon as they are copied
    }
    return r;
  });
}

Info info(const Source& source, std::optional<Format> format) {
  return guarded([&] {
    const FormatEntry& from = format_of_source(source, format);
    // The first spectrum is enough, as conversion::info describes the front one and takes the
    // total from the reading's count.
    const conversion::Reading inner = conversion::read(endpoint_of(source), from, spectrum::Selection{1});
    return conversion::info(from, source.name(), inner);
  });
}

std::string cannot_keep(Format format, std::span<const Spectrum> spectra, const WriteOptions& options) {
  return guarded([&] {
    const FormatEntry& to = entry(format);
    // Refusals that write_to throws are returned here as text. Each return must be a std::string,
    // since the lambda's return type is deduced and has to agree; hence the explicit one for the
    // literal below.
    if (!to.writes) return "spcconv does not write " + std::string(to.name);
    if (spectra.empty()) return std::string("no spectrum to write");
    if (std::string why = one_a_file(to, spectra.size(), options); !why.empty()) return why;
    return conversion::cannot_keep(to, inner_spectra(spectra, "spectra"), options);
  });
}

std::vector<std::string> write(const std::string& path, Format format, std::span<const Spectrum> spectra,
                               const WriteOptions& options) {
  return guarded([&] {
    if (path.empty()) throw Error({}, "a file name is empty");
    return write_to(recio::Endpoint(path), format, spectra, options);
  });
}

Written write(Format format, std::span<const Spectrum> spectra, const WriteOptions& options) {
  return guarded([&] {
    Written w;
    // The endpoint is built over w.bytes and is a temporary, gone at the end of this statement, so
    // w is returned only after the writing is over.
    w.notes = write_to(recio::Endpoint::buffer("bytes", w.bytes), format, spectra, options);
    return w;
  });
}

}  // namespace spcconv
