#include "cli/convert.h"

#include <algorithm>
#include <cmath>

#include "columns/csv_format.h"
#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "jcamp/jcamp_reader.h"
#include "jcamp/jcamp_writer.h"
#include "recio/field_edit.h"
#include "recio/file_statements.h"
#include "recio/process.h"
#include "recio/text.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"
#include "svg/svg_writer.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"
#include "spectrum/units.h"

namespace cli {
namespace {

using spectrum::Spectrum;

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whether the classic layouts show an abscissa in their F9.3 field: the
// editor decides the few values far from zero, the rest fit.
bool shows_abscissa(float x) {
  // Nine columns with three decimals hold -9999.999 to 99999.999, so values inside these bounds
  // need no trial. A value such as 99999.5 goes to the editor and still fits; a NaN fails both
  // comparisons and goes there too.
  if (x > -9999.0f && x < 99999.0f) return true;
  char field[9];
  recio::edit_fixed(field, 3, x);
  return field[0] != '*';
}

// What a classic layout cannot show, for the reason of its refusal: an
// abscissa beyond its nine columns, or a value that is not a finite number
// (both come out as asterisks, which no reader takes back).
std::string beyond_the_layout(const Format& to, const Spectrum& s) {
  const std::string keep = " (csv, JCAMP-DX and SPC keep it)";
  const std::string layout = to.id == FormatId::Y ? "the Y layout" : to.id == FormatId::XY ? "the XY layout" : "the 6XY layout";
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    // The Y layout stores just the two ends of the axis, so they are tested once, at point 1, and
    // later points pass at once. The other layouts test each point's own abscissa.
    const bool abscissa_shown = to.id == FormatId::Y ? I > 1 || (shows_abscissa(s.XFIRST) && shows_abscissa(s.XLAST))
                                                     : shows_abscissa(s.x(I));
    if (!abscissa_shown)
      return "an abscissa of point " + std::to_string(to.id == FormatId::Y ? 1 : I) + " does not fit the nine columns " +
             layout + " gives it" + keep;
    if (!std::isfinite(s.y(I)))
      return "the ordinate of point " + std::to_string(I) + " is not a finite number, which " + layout +
             " shows as asterisks" + keep;
  }
  return {};
}

spc::WriteOptions spc_options(const WriteOptions& o) {
  return {o.old_spc ? spc::WriteOptions::Format::Old : spc::WriteOptions::Format::New, std::nullopt};
}

void read_columns(recio::Runtime& rt, const Format& from, const std::string& path, Spectrum& s) {
  recio::open(rt, kInputUnit, path, {.status = recio::OpenStatus::Old});
  switch (from.id) {
    case FormatId::Y: columns::RDY(rt, kInputUnit, s); break;
    case FormatId::SixXY: columns::RD6XY(rt, kInputUnit, path, s); break;
    case FormatId::Csv: columns::RDCSV(rt, kInputUnit, s); break;
    default: columns::read_pairs(rt, kInputUnit, s); break;
  }
  recio::close(rt, kInputUnit);
}

}  // namespace

std::int32_t read_input(recio::Runtime& rt, spc::UnitPool& pool, const Format& from, const std::string& path,
                        spectrum::Selection which, std::vector<Spectrum>& out) {
  if (from.id == FormatId::Spc) return spc::read_spc(rt, pool, path, which, out);
  if (from.id == FormatId::Jcamp) return jcamp::read_jcamp(rt, kInputUnit, path, which, out);
  Spectrum s(rt.profile().capacity());
  read_columns(rt, from, path, s);
  // A csv header names the units in words (the others name none): the codes they stand for.
  spectrum::Description& d = s.description;
  if (!d.x_code && !d.x_label.empty()) spectrum::state_x_unit(d, std::string(d.x_label));
  if (!d.y_code && !d.y_label.empty()) spectrum::state_y_unit(d, std::string(d.y_label));
  const std::int32_t count = 1;  // a column file holds one spectrum
  if (!which.all() && which.index > count)
    rt.fail({path, "holds " + plural(count, "spectrum", "spectra") + ": there is no spectrum " + std::to_string(which.index)});
  out.push_back(std::move(s));
  return count;
}

void state_units(spectrum::Description& d, const std::optional<std::string>& x, const std::optional<std::string>& y) {
  if (x) spectrum::state_x_unit(d, *x);
  if (y) spectrum::state_y_unit(d, *y);
}

std::string state_title(const Format& to, std::span<Spectrum> spectra, const std::string& memo) {
  for (Spectrum& s : spectra) s.description.title = memo;
  if (to.id == FormatId::Spc || to.id == FormatId::Jcamp || to.id == FormatId::Svg) return {};
  // The formats as the manual names them: csv, Y, XY, 6XY.
  return "the " + (to.id == FormatId::Csv ? std::string(to.name) : recio::upper(to.name)) +
         " format holds no title: -m is not written";
}

std::string cannot_keep(const Format& to, std::span<const Spectrum> spectra, const WriteOptions& o) {
  // Empty spectra are refused first, since the loops over points below would find nothing wrong
  // with them.
  for (const Spectrum& s : spectra)
    if (s.NPTS < 1) return "no points";
  if (to.id == FormatId::Spc) return spc::cannot_keep(spectra, spc_options(o));
  if (to.id == FormatId::Jcamp) {
    for (const Spectrum& s : spectra)
      for (std::int32_t I = 1; I <= s.NPTS; ++I)
        if (!std::isfinite(s.x(I)) || !std::isfinite(s.y(I)))
          return "point " + std::to_string(I) + " is not a finite number, which JCAMP-DX cannot hold (SPC and csv keep it)";
  }
  if (to.id == FormatId::Y) {
    for (const Spectrum& s : spectra)
      if (!spectrum::is_even(s))
        return "the Y format keeps only the first and last abscissa of an evenly spaced axis, and this axis is "
               "uneven (XY, csv, 6XY and SPC keep every abscissa)";
  }
  // Y spectra reach this after the evenness test, so checking their two end abscissae is enough.
  // Csv and SVG have no test beyond the one for points.
  if (to.id == FormatId::Y || to.id == FormatId::XY || to.id == FormatId::SixXY)
    for (const Spectrum& s : spectra)
      if (std::string why = beyond_the_layout(to, s); !why.empty()) return why;
  return {};
}

std::vector<std::string> write_output(recio::Runtime& rt, spc::UnitPool& pool, const Format& to,
                                      const std::string& name, int fd, std::span<const Spectrum> spectra,
                                      const WriteOptions& o) {
  // The writers reach the temporary file through its descriptor, never by its name.
  const recio::Endpoint out = recio::Endpoint::descriptor(name, fd);
  try {
    if (to.id == FormatId::Spc)
      return spc::write_spc(rt, pool, out, spectra, spc_options(o));
    const Spectrum& s = spectra.front();
    if (to.id == FormatId::Jcamp) {
      jcamp::write_jcamp(rt, kOutputUnit, out, s, {"", o.title});
      return {};
    }
    recio::open(rt, kOutputUnit, out, {.use = recio::Use::Write, .lf_line_ends = to.id == FormatId::Csv});
    switch (to.id) {
      case FormatId::Svg: svg::write_svg(rt, kOutputUnit, spectra, {o.width, o.height, o.title}); break;
      case FormatId::Y: columns::WRY(rt, kOutputUnit, s); break;
      case FormatId::SixXY: columns::WR6XY(rt, kOutputUnit, s); break;
      case FormatId::Csv: columns::WRCSV(rt, kOutputUnit, s); break;
      default: columns::WRXY(rt, kOutputUnit, s); break;
    }
    recio::close(rt, kOutputUnit);
  } catch (...) {
    rt.units().close_all_quietly();  // while the descriptor is the caller's still
    throw;
  }
  return {};
}

void recover_after_failure(recio::Runtime& rt) {
  rt.units().close_all_quietly();  // the SPC routines have given their units back to the pool
  recio::restore_memory_reserve();
}

std::int64_t abscissae_shown_alike(const Format& to, const Spectrum& s) {
  if (to.id != FormatId::XY && to.id != FormatId::SixXY) return 0;
  std::int64_t alike = 0;
  char a[9], b[9];
  // An even axis is shown from its exact abscissae, as the writers show it.
  if (s.axis == spectrum::Axis::Even && s.even) {
    const spectrum::ExactAxis axis(*s.even, s.NPTS);
    if (axis.finite()) {
      for (std::int32_t I = 2; I <= s.NPTS; ++I) {
        const double x0 = s.x(I - 1), x1 = s.x(I);  // within a binary32 step of the exact values
        if (std::fmax(std::fabs(x0), std::fabs(x1)) < 1e4 && !(std::fabs(x1 - x0) < 0.002)) continue;
        recio::edit_fixed(a, 3, axis.digits(I - 1));
        recio::edit_fixed(b, 3, axis.digits(I));
        alike += std::equal(a, a + 9, b);
      }
      return alike;
    }
  }
  for (std::int32_t I = 2; I <= s.NPTS; ++I) {
    // Only neighbours within a step of the third decimal can show alike; from
    // 10000 on, the seven digits the layout shows leave fewer decimals.
    const double x0 = s.x(I - 1), x1 = s.x(I);
    if (std::fmax(std::fabs(x0), std::fabs(x1)) < 1e4 && !(std::fabs(x1 - x0) < 0.002)) continue;
    recio::edit_fixed(a, 3, s.x(I - 1));
    recio::edit_fixed(b, 3, s.x(I));
    alike += std::equal(a, a + 9, b);
  }
  return alike;
}

}  // namespace cli
