#include "spcconv/formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "columns/csv_format.h"
#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "jcamp/jcamp_reader.h"
#include "jcamp/jcamp_writer.h"
#include "recio/field_edit.h"
#include "recio/file_statements.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"
#include "spectrum/units.h"
#include "svg/svg_writer.h"

namespace spcconv {
namespace {

using spectrum::Spectrum;

// The units the readers and writers of one call connect.
constexpr int kInputUnit = 5;
constexpr int kOutputUnit = 6;

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- The column formats: Y, XY, 6XY, csv ----

using ColumnReader = void (*)(recio::Runtime& rt, const recio::Endpoint& in, Spectrum& s);

// One spectrum of a column file. A csv header names the units in words
// (the others name none): the codes they stand for.
std::int32_t read_columns(recio::Runtime& rt, const recio::Endpoint& in, spectrum::Selection which,
                          std::vector<Spectrum>& out, ColumnReader reader) {
  Spectrum s(rt.profile().capacity());
  recio::open(rt, kInputUnit, in, {.status = recio::OpenStatus::Old});
  reader(rt, in, s);
  recio::close(rt, kInputUnit);
  spectrum::Description& d = s.description;
  if (!d.x_code && !d.x_label.empty()) spectrum::state_x_unit(d, std::string(d.x_label));
  if (!d.y_code && !d.y_label.empty()) spectrum::state_y_unit(d, std::string(d.y_label));
  const std::int32_t count = 1;  // a column file holds one spectrum
  if (!which.all() && which.index > count)
    rt.fail({in.name(), "holds " + plural(count, "spectrum", "spectra") + ": there is no spectrum " + std::to_string(which.index)});
  out.push_back(std::move(s));
  return count;
}

template <ColumnReader Reader>
std::int32_t read_column_file(recio::Runtime& rt, const recio::Endpoint& in, spectrum::Selection which,
                              std::vector<Spectrum>& out) {
  return read_columns(rt, in, which, out, Reader);
}

void read_y(recio::Runtime& rt, const recio::Endpoint&, Spectrum& s) { columns::RDY(rt, kInputUnit, s); }
void read_xy(recio::Runtime& rt, const recio::Endpoint&, Spectrum& s) { columns::read_pairs(rt, kInputUnit, s); }
void read_6xy(recio::Runtime& rt, const recio::Endpoint& in, Spectrum& s) { columns::RD6XY(rt, kInputUnit, in.name(), s); }
void read_csv(recio::Runtime& rt, const recio::Endpoint&, Spectrum& s) { columns::RDCSV(rt, kInputUnit, s); }

using ColumnWriter = void (*)(recio::Runtime& rt, int unit, const Spectrum& s);

// The first spectrum: the formats of one spectrum a file are given one.
template <ColumnWriter Writer, bool kLfLineEnds = false>
std::vector<std::string> write_column_file(recio::Runtime& rt, const recio::Endpoint& out,
                                           std::span<const Spectrum> spectra, const WriteOptions&) {
  recio::open(rt, kOutputUnit, out, {.use = recio::Use::Write, .lf_line_ends = kLfLineEnds});
  Writer(rt, kOutputUnit, spectra.front());
  recio::close(rt, kOutputUnit);
  return {};
}

// Whether the classic layouts show an abscissa in their F9.3 field: the
// editor decides the few values far from zero, the rest fit.
bool shows_abscissa(float x) {
  if (x > -9999.0f && x < 99999.0f) return true;
  char field[9];
  recio::edit_fixed(field, 3, x);
  return field[0] != '*';
}

// What a classic layout cannot show, for the reason of its refusal: an
// abscissa beyond its nine columns (of the first and last point only, where
// the layout shows only those), or a value that is not a finite number (both
// come out as asterisks, which no reader takes back).
std::string beyond_the_layout(std::span<const Spectrum> spectra, std::string_view layout, bool ends_only) {
  const std::string keep = " (csv, JCAMP-DX and SPC keep it)";
  for (const Spectrum& s : spectra)
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      const bool abscissa_shown =
          ends_only ? I > 1 || (shows_abscissa(s.XFIRST) && shows_abscissa(s.XLAST)) : shows_abscissa(s.x(I));
      if (!abscissa_shown)
        return "an abscissa of point " + std::to_string(ends_only ? 1 : I) + " does not fit the nine columns " +
               std::string(layout) + " gives it" + keep;
      if (!std::isfinite(s.y(I)))
        return "the ordinate of point " + std::to_string(I) + " is not a finite number, which " + std::string(layout) +
               " shows as asterisks" + keep;
    }
  return {};
}

std::string y_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions&) {
  for (const Spectrum& s : spectra)
    if (!spectrum::is_even(s))
      return "the Y format keeps only the first and last abscissa of an evenly spaced axis, and this axis is "
             "uneven (XY, csv, 6XY and SPC keep every abscissa)";
  return beyond_the_layout(spectra, "the Y layout", true);
}
std::string xy_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions&) {
  return beyond_the_layout(spectra, "the XY layout", false);
}
std::string six_xy_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions&) {
  return beyond_the_layout(spectra, "the 6XY layout", false);
}
std::string keeps_all(std::span<const Spectrum>, const WriteOptions&) { return {}; }

// How many neighbouring abscissae the F9.3 field of XY and 6XY shows alike.
std::int64_t shown_alike_with_three_decimals(const Spectrum& s) {
  std::int64_t alike = 0;
  char a[9], b[9];
  // Only neighbours within a step of the third decimal can show alike; from
  // 10000 on, the seven digits the layout shows leave fewer decimals.
  auto close = [&](std::int32_t I) {
    const double x0 = s.x(I - 1), x1 = s.x(I);  // within a binary32 step of the exact values
    return std::fmax(std::fabs(x0), std::fabs(x1)) >= 1e4 || std::fabs(x1 - x0) < 0.002;
  };
  // An even axis is shown from its exact abscissae, as the writers show it.
  if (s.axis == spectrum::Axis::Even && s.even) {
    const spectrum::ExactAxis axis(*s.even, s.NPTS);
    if (axis.finite()) {
      for (std::int32_t I = 2; I <= s.NPTS; ++I) {
        if (!close(I)) continue;
        recio::edit_fixed(a, 3, axis.digits(I - 1));
        recio::edit_fixed(b, 3, axis.digits(I));
        alike += std::equal(a, a + 9, b);
      }
      return alike;
    }
  }
  for (std::int32_t I = 2; I <= s.NPTS; ++I) {
    if (!close(I)) continue;
    recio::edit_fixed(a, 3, s.x(I - 1));
    recio::edit_fixed(b, 3, s.x(I));
    alike += std::equal(a, a + 9, b);
  }
  return alike;
}

// A csv file of one spectrum, or with --wide one table of them all.
std::vector<std::string> write_csv(recio::Runtime& rt, const recio::Endpoint& out, std::span<const Spectrum> spectra,
                                   const WriteOptions& o) {
  if (!o.wide) return write_column_file<columns::WRCSV, true>(rt, out, spectra, o);
  recio::open(rt, kOutputUnit, out, {.use = recio::Use::Write, .lf_line_ends = true});
  columns::write_wide_csv(rt, kOutputUnit, spectra);
  recio::close(rt, kOutputUnit);
  std::vector<std::string> notes;
  for (const Spectrum& s : spectra)
    if ((s.description.y_code && *s.description.y_code != 0) || !s.description.y_label.empty()) {
      notes.push_back("the ordinates' units are not written: a wide table heads each column by its spectrum "
                      "(csv without --wide names them)");
      break;
    }
  return notes;
}

std::string csv_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions& o) {
  return o.wide ? columns::unshared_abscissae(spectra) : std::string();
}

// ---- JCAMP-DX ----

std::int32_t read_jcamp(recio::Runtime& rt, const recio::Endpoint& in, spectrum::Selection which,
                        std::vector<Spectrum>& out) {
  return jcamp::read_jcamp(rt, kInputUnit, in, which, out);
}

std::vector<std::string> write_jcamp(recio::Runtime& rt, const recio::Endpoint& out, std::span<const Spectrum> spectra,
                                     const WriteOptions& o) {
  jcamp::write_jcamp(rt, kOutputUnit, out, spectra.front(), {"", o.title});
  return {};
}

std::string jcamp_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions&) {
  for (const Spectrum& s : spectra)
    for (std::int32_t I = 1; I <= s.NPTS; ++I)
      if (!std::isfinite(s.x(I)) || !std::isfinite(s.y(I)))
        return "point " + std::to_string(I) + " is not a finite number, which JCAMP-DX cannot hold (SPC and csv keep it)";
  return {};
}

// ---- SPC ----

spc::WriteOptions spc_options(const WriteOptions& o) {
  return {o.old_spc ? spc::WriteOptions::Format::Old : spc::WriteOptions::Format::New, std::nullopt};
}

std::int32_t read_spc(recio::Runtime& rt, const recio::Endpoint& in, spectrum::Selection which, std::vector<Spectrum>& out) {
  spc::UnitPool pool;  // the SPC routines' units, for this reading
  return spc::read_spc(rt, pool, in, which, out);
}

std::vector<std::string> write_spc(recio::Runtime& rt, const recio::Endpoint& out, std::span<const Spectrum> spectra,
                                   const WriteOptions& o) {
  spc::UnitPool pool;
  return spc::write_spc(rt, pool, out, spectra, spc_options(o));
}

std::string spc_cannot_keep(std::span<const Spectrum> spectra, const WriteOptions& o) {
  return spc::cannot_keep(spectra, spc_options(o));
}

// ---- svg ----

std::vector<std::string> write_svg(recio::Runtime& rt, const recio::Endpoint& out, std::span<const Spectrum> spectra,
                                   const WriteOptions& o) {
  recio::open(rt, kOutputUnit, out, {.use = recio::Use::Write});
  svg::write_svg(rt, kOutputUnit, spectra, {o.width, o.height, o.title});
  recio::close(rt, kOutputUnit);
  return {};
}

constexpr std::uint16_t kJcampHolds =
    kHoldsTitle | kHoldsUnits | kHoldsDate | kHoldsResolution | kHoldsInstrument | kHoldsTechnique | kHoldsRecords;

// svg is a picture, no archive of a file: it draws what it can and keeps
// nothing else, so it gives no note of what it does not hold.
constexpr FormatEntry kFormats[] = {
    {Format::Y, "y", 1, {".y"}, true, true, true, "Y", 0, read_column_file<read_y>, write_column_file<columns::WRY>,
     y_cannot_keep, nullptr},
    {Format::XY, "xy", 2, {".xy"}, true, true, true, "XY", 0, read_column_file<read_xy>,
     write_column_file<columns::WRXY>, xy_cannot_keep, shown_alike_with_three_decimals},
    {Format::SixXY, "6xy", 3, {".6xy"}, true, true, true, "6XY", 0, read_column_file<read_6xy>,
     write_column_file<columns::WR6XY>, six_xy_cannot_keep, shown_alike_with_three_decimals},
    {Format::Csv, "csv", 0, {".csv"}, true, true, true, "csv", kHoldsUnits, read_column_file<read_csv>, write_csv,
     csv_cannot_keep, nullptr},
    {Format::Jcamp, "jcamp", 4, {".jdx", ".dx", ".jcamp", ".jcm"}, true, true, true, "JCAMP-DX", kJcampHolds, read_jcamp,
     write_jcamp, jcamp_cannot_keep, nullptr},
    {Format::Spc, "spc", 5, {".spc"}, true, true, false, "SPC", kHoldsAll, read_spc, write_spc, spc_cannot_keep, nullptr},
    {Format::Svg, "svg", 0, {".svg"}, false, true, false, "svg", kHoldsAll, nullptr, write_svg, keeps_all, nullptr},
};

// The facts of each row, in the table's order, for the public calls.
constexpr FormatFacts facts_of(const FormatEntry& e) {
  std::size_t n = 0;
  while (n < e.extensions.size() && !e.extensions[n].empty()) ++n;
  return {e.name, e.code, std::span<const std::string_view>(e.extensions.data(), n), e.reads, e.writes,
          e.file_per_spectrum, (e.holds & kHoldsTitle) != 0};
}
constexpr std::array<FormatFacts, std::size(kFormats)> kFacts = [] {
  std::array<FormatFacts, std::size(kFormats)> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = facts_of(kFormats[i]);
  return all;
}();
constexpr std::array<Format, std::size(kFormats)> kIds = [] {
  std::array<Format, std::size(kFormats)> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kFormats[i].id;
  return all;
}();

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::span<const FormatEntry> entries() { return kFormats; }

const FormatFacts& facts(Format f) { return kFacts[static_cast<std::size_t>(&entry(f) - kFormats)]; }

std::span<const Format> formats() { return kIds; }

const FormatEntry& entry(Format f) {
  for (const FormatEntry& e : kFormats)
    if (e.id == f) return e;
  return kFormats[0];  // every format has its row
}

const FormatEntry* entry_named(std::string_view name_or_code) {
  for (const FormatEntry& f : kFormats)
    if (same_text(name_or_code, f.name) || (f.code != 0 && name_or_code == std::to_string(f.code))) return &f;
  return nullptr;
}

std::string extension_of(std::string_view path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

const FormatEntry* entry_of_path(std::string_view path) {
  const std::string ext = extension_of(path);
  if (ext.empty()) return nullptr;
  for (const FormatEntry& f : kFormats)
    for (std::string_view e : f.extensions)
      if (!e.empty() && same_text(ext, e)) return &f;
  return nullptr;
}

namespace {

// What a description says beside the points, as the Holds it needs.
std::uint16_t said(const spectrum::Description& d) {
  auto stated = [](const std::optional<std::uint8_t>& code, const std::string& label) {
    return (code && *code != 0) || !label.empty();
  };
  std::uint16_t given = 0;
  if (!d.title.empty()) given |= kHoldsTitle;
  if (stated(d.x_code, d.x_label) || stated(d.y_code, d.y_label)) given |= kHoldsUnits;
  if (d.date.known()) given |= kHoldsDate;
  if (!d.resolution.empty()) given |= kHoldsResolution;
  if (!d.instrument.empty()) given |= kHoldsInstrument;
  if (d.technique != 0) given |= kHoldsTechnique;
  if (!d.records.empty()) given |= kHoldsRecords;
  if (d.z != 0.0f || (d.z_code && *d.z_code != 0)) given |= kHoldsZ;
  if (d.w_planes != 0) given |= kHoldsW;
  if (!d.log_binary.empty()) given |= kHoldsLogBinary;
  return given;
}

// The parts of a file's own texts in which two descriptions differ, of those
// a file of several spectra keeps once for all (its header, its log).
std::uint16_t differing(const spectrum::Description& a, const spectrum::Description& b) {
  std::uint16_t d = 0;
  if (a.title != b.title) d |= kHoldsTitle;
  if (a.x_code != b.x_code || a.y_code != b.y_code || a.x_label != b.x_label || a.y_label != b.y_label) d |= kHoldsUnits;
  if (a.date != b.date) d |= kHoldsDate;
  if (a.resolution != b.resolution) d |= kHoldsResolution;
  if (a.instrument != b.instrument) d |= kHoldsInstrument;
  if (a.technique != b.technique) d |= kHoldsTechnique;
  if (a.records != b.records) d |= kHoldsRecords;
  return d;
}

std::string listed(const std::vector<std::string>& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) list += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  return list;
}

// "the title, the units and 22 records", and whether that is one thing.
std::pair<std::string, bool> parts_of(std::uint16_t lost, std::size_t records) {
  static constexpr std::pair<std::uint16_t, std::string_view> kParts[] = {
      {kHoldsTitle, "title"},           {kHoldsUnits, "units"},           {kHoldsDate, "date"},
      {kHoldsResolution, "resolution"}, {kHoldsInstrument, "instrument"}, {kHoldsTechnique, "technique"},
      {kHoldsRecords, ""},              {kHoldsZ, "Z value"},             {kHoldsW, "W planes"},
      {kHoldsLogBinary, "binary part of the SPC log"},
  };
  std::vector<std::string> parts;
  for (const auto& [part, words] : kParts)
    if (lost & part)
      parts.push_back(part == kHoldsRecords ? std::to_string(records) + (records == 1 ? " record" : " records")
                                            : "the " + std::string(words));
  // "the units" and "2 records" are many.
  const bool one = parts.size() == 1 && !(lost == kHoldsUnits || lost == kHoldsW || (lost == kHoldsRecords && records != 1));
  return {listed(parts), one};
}

}  // namespace

std::vector<std::string> not_held(const FormatEntry& to, std::span<const spectrum::Spectrum> spectra,
                                  const WriteOptions& o) {
  std::vector<std::string> notes;
  // A wide csv table names each spectrum by its Z value, and holds one
  // header for them all.
  const bool wide = o.wide && to.id == Format::Csv;
  const std::uint16_t holds = wide ? to.holds | kHoldsZ : to.holds;
  std::uint16_t given = 0;
  std::size_t records = 0;
  for (const spectrum::Spectrum& s : spectra) {
    given |= said(s.description);
    records = std::max(records, s.description.records.size());
  }
  if (const std::uint16_t lost = given & ~holds) {
    std::vector<std::string> keepers;
    for (const FormatEntry& f : kFormats)
      if (f.writes && f.id != Format::Svg && (f.holds & lost) == lost) keepers.emplace_back(f.called);
    const auto [list, one] = parts_of(lost, records);
    notes.push_back(list + (one ? " is" : " are") + " not written: the " + std::string(to.called) +
                    " format does not hold " + (one ? "it" : "them") +
                    (keepers.empty() ? "" : " (" + listed(keepers) + (keepers.size() == 1 ? " does)" : " do)")));
  }
  // A file of several spectra keeps one header and one log for all: the
  // first spectrum's.
  if ((!to.file_per_spectrum || wide) && to.id != Format::Svg && spectra.size() > 1) {
    std::uint16_t lost = 0;
    std::size_t later_records = 0;
    for (const spectrum::Spectrum& s : spectra.subspan(1)) {
      lost |= differing(spectra.front().description, s.description) & holds;
      later_records = std::max(later_records, s.description.records.size());
    }
    if (lost) {
      const auto [list, one] = parts_of(lost, later_records);
      notes.push_back(list + " of the spectra after the first " + (one ? "is" : "are") + " not written where " +
                      (one ? "it differs" : "they differ") + " from the first's: the " + std::string(to.called) +
                      " format holds one for all its spectra (JCAMP-DX keeps each spectrum's own, one file each)");
    }
  }
  return notes;
}

std::string format_names() {
  std::string s;
  for (const FormatEntry& f : kFormats) {
    if (!s.empty()) s += ", ";
    s += f.name;
  }
  return s;
}

}  // namespace spcconv
