#include "spc/spc_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "recio/file_statements.h"
#include "recio/write.h"
#include "spc/spc_header.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"

namespace spc {

using spectrum::Spectrum;

namespace {

// Values of four bytes each written to a unit in one byte order, a block of
// them at a time.
class ValueWriter {
 public:
  ValueWriter(recio::Runtime& rt, std::int32_t unit, ByteOrder order) : rt_(rt), unit_(unit), f_(block_, order) {}
  void bytes(std::span<const std::uint8_t> b) {
    flush();
    recio::write_bytes(rt_, unit_, b);
  }
  void i32(std::int32_t v) {
    f_.i32(used_, v);
    advance();
  }
  void f32(float v) {
    f_.f32(used_, v);
    advance();
  }
  // Writes out the values held.
  void flush() {
    if (used_ > 0) recio::write_bytes(rt_, unit_, std::span<const std::uint8_t>(block_, used_));
    used_ = 0;
  }

 private:
  void advance() {
    if ((used_ += 4) == sizeof block_) flush();
  }

  recio::Runtime& rt_;
  std::int32_t unit_;
  std::uint8_t block_[1024];
  FieldWriter f_;
  std::size_t used_ = 0;
};

// The end of a writer: its last values and the unit's buffer written out (a
// full disk is the WRITE report, as for every other write), then the close,
// which handles nothing: a failing close is the CLOSE report.
void finish(recio::Runtime& rt, PoolFile& file, ValueWriter& out) {
  out.flush();
  recio::flush(rt, file.unit());
  (void)file.close(recio::Handles::Nothing);  // returns only kOk
}

bool all_finite(const Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I)
    if (!std::isfinite(s.y(I))) return false;
  return true;
}

bool all_zero(const Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I)
    if (s.y(I) != 0.0f) return false;
  return true;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ends the header gives an even axis: binary64 values, those the file
// gave (an SPC file's own, the nearest to a JCAMP-DX file's decimals:
// even_axis_gives_back tells whether they give back every point), or the
// first and last stored abscissa.
struct HeaderEnds {
  double first, last;
};
HeaderEnds header_ends(const Spectrum& s) {
  if (s.axis != spectrum::Axis::Even) return {s.x(1), s.last_abscissa()};
  const spectrum::EvenAxis e = spectrum::even_axis_of(s);
  return {e.first.value, e.last.value};
}

// How a set of spectra goes into one new-format file.
struct NewLayout {
  std::uint8_t flags = 0;
  bool even = false;  // one even axis for all, from the header's first and last abscissa
};

// Spectra of one count share one axis when each is even between the same
// ends, or when their abscissae are the same bit for bit; that axis is even
// when the first spectrum's even axis gives back its every abscissa (so that
// nothing is lost), else the first one's stored abscissae.
NewLayout layout_of(std::span<const Spectrum> spectra) {
  const Spectrum& first = spectra.front();
  const bool even = spectrum::even_axis_gives_back(first);
  bool one_axis = true;
  for (const Spectrum& s : spectra.subspan(1)) {
    if (s.NPTS != first.NPTS) {
      one_axis = false;
      break;
    }
    const HeaderEnds a = header_ends(s), b = header_ends(first);
    const bool same_ends = same_bits(a.first, b.first) && same_bits(a.last, b.last);
    if (even && same_ends && spectrum::even_axis_gives_back(s)) continue;
    for (std::int32_t I = 1; I <= s.NPTS && one_axis; ++I) one_axis = same_bits(s.x(I), first.x(I));
    if (!one_axis) break;
  }
  if (spectra.size() == 1) return {even ? std::uint8_t{0} : kStoredAbscissae, even};
  if (!one_axis) return {static_cast<std::uint8_t>(kMultiSpectra | kOwnXyPairs | kStoredAbscissae), false};
  return {static_cast<std::uint8_t>(even ? kMultiSpectra : kMultiSpectra | kStoredAbscissae), even};
}

void write_abscissae(ValueWriter& out, const Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I) out.f32(s.x(I));
}

void write_new_format(recio::Runtime& rt, UnitPool& pool, std::string_view name, std::span<const Spectrum> spectra,
                      const WriteOptions& options) {
  const NewLayout layout = layout_of(spectra);
  const bool own_pairs = layout.flags & kOwnXyPairs;
  const Spectrum& first = spectra.front();
  const spectrum::Description& d = first.description;

  NewHeader h;
  // Units named in words are kept as the file's axis labels.
  const bool labels = !d.x_label.empty() || !d.y_label.empty();
  h.flags = layout.flags | (labels ? kAxisLabels : 0);
  h.fexper = d.technique;
  h.fexp = kFloatOrdinates;
  h.fnpts = own_pairs ? 0 : static_cast<std::uint32_t>(first.NPTS);  // no directory
  // Binary64 holds every binary32 value exactly.
  const HeaderEnds ends = header_ends(first);
  h.ffirst = layout.even ? ends.first : first.x(1);
  h.flast = layout.even ? ends.last : first.last_abscissa();
  h.fnsub = static_cast<std::uint32_t>(spectra.size());
  h.fxtype = d.x_code.value_or(1);
  h.fytype = d.y_code.value_or(0);
  h.fztype = d.z_code.value_or(0);
  h.date = d.date;
  std::uint8_t head[NewHeader::kSize] = {};
  h.encode(head);
  FieldWriter texts(head, h.order());
  texts.text(NewHeader::kResolutionAt, NewHeader::kShortTextSize, d.resolution);
  texts.text(NewHeader::kSourceAt, NewHeader::kShortTextSize, d.instrument);
  texts.text(NewHeader::kCommentAt, NewHeader::kCommentSize, options.memo ? *options.memo : d.title);
  if (labels) {  // the X, Y and Z labels, each ended by a zero
    const std::string all = d.x_label.substr(0, 14) + '\0' + d.y_label.substr(0, 14) + '\0';
    texts.text(NewHeader::kLabelsAt, NewHeader::kLabelsSize, all);
  }

  PoolFile file(rt, pool, name, PoolOpen::CreateIfMissing, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77", true);
  ValueWriter out(rt, file.unit(), h.order());
  out.bytes(head);
  if (!own_pairs && !layout.even) write_abscissae(out, first);
  for (std::size_t K = 0; K < spectra.size(); ++K) {
    const Spectrum& s = spectra[K];
    Subheader sub;
    sub.subexp = kFloatOrdinates;
    sub.subindx = static_cast<std::uint16_t>(K);
    sub.subtime = sub.subnext = s.description.z;
    sub.subnpts = own_pairs ? static_cast<std::uint32_t>(s.NPTS) : 0;
    std::uint8_t sub_bytes[kSubheaderSize] = {};
    sub.encode(sub_bytes, h.order());
    out.bytes(sub_bytes);
    if (own_pairs) write_abscissae(out, s);
    for (std::int32_t I = 1; I <= s.NPTS; ++I) out.f32(s.y(I));
  }
  finish(rt, file, out);
}

}  // namespace

std::string cannot_keep(std::span<const Spectrum> spectra, const WriteOptions& options) {
  if (spectra.empty()) return "no spectrum to write";
  if (options.format == WriteOptions::Format::New) return {};
  const std::string keep = ": the new SPC format, XY and csv keep ";
  if (spectra.size() > 1)
    return std::to_string(spectra.size()) + " spectra: the old SPC format holds one (the new SPC format holds them all)";
  const Spectrum& s = spectra.front();
  if (!spectrum::is_even(s))
    return "an uneven axis: the old SPC format holds only an evenly spaced one" + keep + "every abscissa";
  if (!all_finite(s))
    return "a NaN or an infinity among the ordinates: the old SPC format holds only scaled integers" + keep + "them";
  if (all_zero(s)) return "every ordinate is 0: the old SPC format cannot scale them" + keep + "them";
  return {};
}

void write_spc(recio::Runtime& rt, UnitPool& pool, std::string_view name, std::span<const Spectrum> spectra,
               const WriteOptions& options, const spectrum::Limits& limits) {
  if (limits.strict) {
    if (std::string why = cannot_keep(spectra, options); !why.empty()) rt.fail(recio::Failure{std::string(name), why});
  }
  if (spectra.empty()) return;
  if (options.format == WriteOptions::Format::New) return write_new_format(rt, pool, name, spectra, options);
  const Spectrum& s = spectra.front();
  SpcHeaderValues values;
  values.first = s.x(1);
  values.last = s.last_abscissa();
  // Stored abscissae on a straight axis: the ends of that axis (the first
  // and last as written, or those of the axis found), rounded once.
  if (s.axis == spectrum::Axis::Stored && s.even) {
    const spectrum::ExactAxis axis(*s.even, s.NPTS);
    if (axis.finite()) {
      values.first = axis.point(1);
      values.last = axis.point(s.NPTS);
    }
  }
  values.XTYPE = s.description.x_code.value_or(1);
  values.YTYPE = s.description.y_code.value_or(0);
  values.date = s.description.date;
  values.resolution = s.description.resolution;
  values.MEMO.assign(options.memo ? *options.memo : s.description.title);
  WSPC77(rt, pool, name, s, values, limits.strict);
}

void WRSPC(recio::Runtime& rt, UnitPool& pool, std::string_view FNAME, const Spectrum& s, const recio::Text<130>& MEMO) {
  SpcHeaderValues header;
  header.first = s.x(1);
  header.last = s.last_abscissa();  // no point: the first abscissa
  header.MEMO = MEMO;
  WSPC77(rt, pool, FNAME, s, header);
}

Extremes MAXMIN(const Spectrum& s, std::int32_t first, std::int32_t last) {
  Extremes e{s.y(first), s.y(first)};
  for (std::int32_t i = first; i <= last; ++i) {
    const float v = s.y(i);
    if (v > e.largest) e.largest = v;
    if (v < e.smallest) e.smallest = v;
  }
  return e;
}

std::int32_t exponent_for(float ybig) {
  // ybig = f x 2^e with f in [0.5, 1), so ybig / 2^(e + 1) lies in [0.25, 0.5):
  // the exponent that the halving or doubling search arrives at.
  int e = 0;
  (void)std::frexp(ybig, &e);
  return e + 1;
}

void WSPC77(recio::Runtime& rt, UnitPool& pool, std::string_view FNAME, const Spectrum& s,
            const SpcHeaderValues& values, bool strict) {
  const std::int32_t NPTS = s.NPTS;
  PoolFile file(rt, pool, FNAME, PoolOpen::CreateIfMissing, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77", strict);
  ValueWriter out(rt, file.unit(), ByteOrder::HighWordFirst);

  // The values MAXMIN examines; a NaN or an infinity among them cannot be
  // scaled to an integer. Both refusals come before the first byte: the file
  // is open (created when it was missing) and keeps what it held.
  for (std::int32_t I = 1; I <= (NPTS < 1 ? 1 : NPTS); ++I)
    if (!std::isfinite(s.y(I))) rt.math_fatal(recio::MathCondition::Invalid);
  const Extremes e = MAXMIN(s, 1, NPTS);
  const float YBIG = std::fabs(e.smallest) > std::fabs(e.largest) ? std::fabs(e.smallest) : std::fabs(e.largest);
  if (!(YBIG > 0.0f)) rt.stop("NO VALUE GT ZERO", 1);

  OldHeader h;
  h.IEXP = exponent_for(YBIG);
  // The command line rounds each scaled ordinate to the nearest integer (a
  // half away from zero); rounding is monotone, so the largest magnitude
  // tells whether any reaches 2^31, and the exponent grows until none does
  // (it scales into [2^30, 2^31) exactly, so none does). The dialogue cuts
  // toward zero.
  while (strict && std::round(std::ldexp(static_cast<double>(YBIG), 32 - h.IEXP)) > 2147483647.0) ++h.IEXP;
  h.count = static_cast<float>(NPTS);
  h.first = values.first;
  h.last = values.last;
  h.XTYPE = values.XTYPE;
  h.YTYPE = values.YTYPE;
  h.date = values.date;
  std::uint8_t head[OldHeader::kSize] = {};  // the reserved block, the labels and the subheader stay zero
  h.encode(head);
  if (values.resolution.empty()) {
    static constexpr recio::Layout kResolution("(F4.1,I1)");
    const std::span<char> field(reinterpret_cast<char*>(head) + OldHeader::kResolutionAt, OldHeader::kResolutionSize);
    recio::write_internal(rt, field, kResolution, {0.0f, 0});
  } else {  // eight characters, blank after a shorter text as the dialogue's writer leaves them
    std::memset(head + OldHeader::kResolutionAt, ' ', OldHeader::kResolutionSize);
    std::memcpy(head + OldHeader::kResolutionAt, values.resolution.data(),
                std::min<std::size_t>(values.resolution.size(), OldHeader::kResolutionSize));
  }
  std::memcpy(head + OldHeader::kCommentAt, values.MEMO.c, OldHeader::kCommentSize);
  out.bytes(head);

  // Y(I) x 2^(32 - IEXP) is exact for every exponent, in binary64 too: it
  // lies between 2^-246 and 2^31. The truncation keeps the low 32 bits.
  // |V| < 2^31 for every finite Y: the conversion cannot fail.
  const int scale = 32 - h.IEXP;
  if (strict) {
    for (std::int32_t I = 1; I <= NPTS; ++I)
      out.i32(static_cast<std::int32_t>(std::round(std::ldexp(static_cast<double>(s.y(I)), scale))));
  } else {
    for (std::int32_t I = 1; I <= NPTS; ++I) out.i32(rt.real_to_int32(std::ldexp(static_cast<double>(s.y(I)), scale)));
  }
  finish(rt, file, out);
}

}  // namespace spc
