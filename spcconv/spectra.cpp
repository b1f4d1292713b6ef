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

}  // namespace

Description public_description(const spectrum::Description& d) {
  Description p;
  p.x_code = d.x_code;
  p.y_code = d.y_code;
  p.x_label = d.x_label;
  p.y_label = d.y_label;
  p.technique = d.technique;
  p.title = d.title;
  p.date = {d.date.year, d.date.month, d.date.day, d.date.hour, d.date.minute};
  p.date_text = d.date_text;
  p.resolution = d.resolution;
  p.instrument = d.instrument;
  p.z = d.z;
  p.z_end = d.z_end;
  p.z_code = d.z_code;
  p.z_label = d.z_label;
  p.z_step = d.z_step;
  p.w_planes = d.w_planes;
  p.w_step = d.w_step;
  p.w_code = d.w_code;
  p.w = d.w;
  for (const spectrum::Record& r : d.records) p.records.push_back({r.label, r.value});
  p.log_binary = d.log_binary;
  p.peaks = d.peaks;
  p.format = d.format;
  p.version = d.version;
  p.flags = d.flags;
  return p;
}

spectrum::Description inner_description(const Description& p) {
  spectrum::Description d;
  d.x_code = p.x_code;
  d.y_code = p.y_code;
  d.x_label = p.x_label;
  d.y_label = p.y_label;
  d.technique = p.technique;
  d.title = p.title;
  d.date = {p.date.year, p.date.month, p.date.day, p.date.hour, p.date.minute};
  d.date_text = p.date_text;
  d.resolution = p.resolution;
  d.instrument = p.instrument;
  d.z = p.z;
  d.z_end = p.z_end;
  d.z_code = p.z_code;
  d.z_label = p.z_label;
  d.z_step = p.z_step;
  d.w_planes = p.w_planes;
  d.w_step = p.w_step;
  d.w_code = p.w_code;
  d.w = p.w;
  for (const Record& r : p.records) d.records.push_back({r.label, r.value});
  d.log_binary = p.log_binary;
  d.peaks = p.peaks;
  d.format = p.format;
  d.version = p.version;
  d.flags = p.flags;
  return d;
}

Spectrum public_spectrum(const spectrum::Spectrum& s) {
  Spectrum p;
  const std::size_t n = s.NPTS > 0 ? static_cast<std::size_t>(s.NPTS) : 0;
  p.x.assign(s.xs().begin(), s.xs().end());
  p.y.assign(s.ys().begin(), s.ys().end());
  p.x.resize(n);  // a point never stored reads as 0
  p.y.resize(n);
  if (s.axis == spectrum::Axis::Even) {
    p.axis = Spectrum::Axis::Defined;
  } else if (!s.axis_decided) {
    p.axis = Spectrum::Axis::Undecided;
  } else {
    p.axis = s.even ? Spectrum::Axis::Fitted : Spectrum::Axis::Uneven;
  }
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
  s.axis = defined ? spectrum::Axis::Even : spectrum::Axis::Stored;
  s.axis_decided = p.axis != Spectrum::Axis::Undecided;
  if (p.even()) s.even = ends;
  if (defined && p.x.empty()) {
    // The abscissae of the ends, as a reader computes them.
    const recio::FpEnvironment fp;
    recio::Runtime rt(recio::Profile::modern());
    s.XFIRST = static_cast<float>(p.x_first);
    s.XLAST = static_cast<float>(p.x_last);
    spectrum::fill_exact_even_axis(rt, s);
  }
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();
  s.description = inner_description(p.description);
  return s;
}

}  // namespace spcconv
