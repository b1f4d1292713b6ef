/*
 * Converts spectra both ways between the public structs and the 1-based form the readers and
 * writers work on. Outward, public_spectrum pads or cuts the points to the count and folds the
 * axis kind, the decided flag and the optional ends into one enum with two ends. Inward,
 * inner_spectrum checks the sizes first, unfolds that enum again and computes the abscissae of a
 * defined axis that came without them. Both pass the description through one template, so a field
 * left out there is lost in both directions.
 */
#include "spcconv/spectra.h"

#include <string>

#include "recio/failure.h"
#include "recio/fp_policy.h"
#include "recio/runtime.h"
#include "spectrum/even_axis.h"

namespace spcconv {
namespace {

Decimal public_decimal(const spectrum::Decimal& d) { return {d.m, d.e}; }
spectrum::Decimal inner_decimal(const Decimal& d) { return {d.m, d.e}; }

std::optional<Decimal> public_decimal(const std::optional<spectrum::Decimal>& d) {
  return d ? std::optional<Decimal>(public_decimal(*d)) : std::nullopt;
}
std::optional<spectrum::Decimal> inner_decimal(const std::optional<Decimal>& d) {
  return d ? std::optional<spectrum::Decimal>(inner_decimal(*d)) : std::nullopt;
}

// The public description and the library's own name their fields alike:
// one copy serves both ways.
template <class To, class From>
To copied_description(const From& f) {
  To t;
  t.x_code = f.x_code;
  t.y_code = f.y_code;
  t.x_label = f.x_label;
  t.y_label = f.y_label;
  t.technique = f.technique;
  t.title = f.title;
  // Filled by position, so this order has to match the members of both date types.
  t.date = {f.date.year, f.date.month, f.date.day, f.date.hour, f.date.minute};
  t.date_text = f.date_text;
  t.resolution = f.resolution;
  t.instrument = f.instrument;
  t.z = f.z;
  t.z_end = f.z_end;
  t.z_code = f.z_code;
  t.z_label = f.z_label;
  t.z_step = f.z_step;
  t.w_planes = f.w_planes;
  t.w_step = f.w_step;
  t.w_code = f.w_code;
  t.w = f.w;
  for (const auto& r : f.records) t.records.push_back({r.label, r.value});
  t.log_binary = f.log_binary;
  t.peaks = f.peaks;
  t.format = f.format;
  t.version = f.version;
  t.flags = f.flags;
  return t;
}

}  // namespace

Description public_description(const spectrum::Description& d) { return copied_description<Description>(d); }

spectrum::Description inner_description(const Description& p) { return copied_description<spectrum::Description>(p); }

Spectrum public_spectrum(const spectrum::Spectrum& s) {
  Spectrum p;
  // A negative count is taken as no points; cast directly, it would become a huge size.
  const std::size_t n = s.NPTS > 0 ? static_cast<std::size_t>(s.NPTS) : 0;
  p.x.assign(s.xs().begin(), s.xs().end());
  p.y.assign(s.ys().begin(), s.ys().end());
  p.x.resize(n);  // a point never stored reads as 0
  p.y.resize(n);
  // An even axis is Defined whatever axis_decided holds. For stored abscissae, missing ends mean
  // Uneven only once the axis has been decided.
  if (s.axis == spectrum::Axis::Even) {
    p.axis = Spectrum::Axis::Defined;
  } else if (!s.axis_decided) {
    p.axis = Spectrum::Axis::Undecided;
  } else {
    p.axis = s.even ? Spectrum::Axis::Fitted : Spectrum::Axis::Uneven;
  }
  // The ends in s.even come first because they carry binary64 values and decimals, where XFIRST
  // and XLAST are binary32.
  if (s.even) {
    p.x_first = s.even->first.value;
    p.x_last = s.even->last.value;
    p.x_first_decimal = public_decimal(s.even->first.decimal);
    p.x_last_decimal = public_decimal(s.even->last.decimal);
  } else if (s.axis == spectrum::Axis::Even) {
    p.x_first = s.XFIRST;
    p.x_last = s.XLAST;
  } else if (n > 0) {
    p.x_first = p.x.front();
    p.x_last = p.x.back();
  }
  p.description = public_description(s.description);
  return p;
}

spectrum::Spectrum inner_spectrum(const Spectrum& p, const std::string& name) {
  const std::size_t n = p.y.size();
  const bool defined = p.axis == Spectrum::Axis::Defined;
  // Tested before the count is narrowed to 32 bits and before storage is reserved.
  if (n > static_cast<std::size_t>(spectrum::kMaxPoints))
    throw recio::Failure(name, std::to_string(n) + " points: more than the " + std::to_string(spectrum::kMaxPoints) +
                                   " a spectrum may hold");
  if (p.x.size() != n && !(defined && p.x.empty()))
    throw recio::Failure(name, std::to_string(p.x.size()) + " abscissae and " + std::to_string(n) +
                                   " ordinates: a spectrum has as many of each");
  spectrum::Spectrum s(spectrum::kMaxPoints);
  s.NPTS = static_cast<std::int32_t>(n);
  s.reserve(s.NPTS);
  for (std::int32_t I = s.NPTS; I >= 1; --I) s.Y(I) = p.y[static_cast<std::size_t>(I - 1)];  // the last first: the storage grows once
  for (std::int32_t I = static_cast<std::int32_t>(p.x.size()); I >= 1; --I) s.X(I) = p.x[static_cast<std::size_t>(I - 1)];
  const spectrum::EvenAxis ends{{p.x_first, inner_decimal(p.x_first_decimal)},
                                {p.x_last, inner_decimal(p.x_last_decimal)},
                                defined ? spectrum::EvenAxis::Source::Defined : spectrum::EvenAxis::Source::Fitted};
  // Undecided and Uneven both become stored abscissae without ends, and axis_decided alone tells
  // them apart: is_even takes Uneven as settled but tests the points of Undecided.
  s.axis = defined ? spectrum::Axis::Even : spectrum::Axis::Stored;
  s.axis_decided = p.axis != Spectrum::Axis::Undecided;
  if (p.even()) s.even = ends;
  if (defined && p.x.empty()) {
    // The abscissae of the ends, as a reader computes them.
    const recio::FpEnvironment fp;
    recio::Runtime rt(recio::Profile::modern());
    // fill_exact_even_axis falls back on these two when the ends are not finite, so they are set
    // before the call.
    s.XFIRST = static_cast<float>(p.x_first);
    s.XLAST = static_cast<float>(p.x_last);
    spectrum::fill_exact_even_axis(rt, s);
  }
  // From here both follow the points held; the binary64 ends and decimals of an even axis stay in
  // s.even.
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();
  s.description = inner_description(p.description);
  return s;
}

}  // namespace spcconv
