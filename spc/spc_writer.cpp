#include "spc/spc_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "recio/file_statements.h"
#include "recio/write.h"
#include "spc/log_text.h"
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

// The header's texts as the fields hold them: a text too long for its field
// is cut before the first character that does not fit, kept whole in the log
// text under its record's label, and a note names the field and the cut.
class HeaderTexts {
 public:
  explicit HeaderTexts(const spectrum::Description& d) : d_(d), log_(d.records) {}

  std::string fit(const HeaderText& h, std::size_t size, std::string_view field) {
    const std::string& text = d_.*h.field;
    const std::string_view kept = cut_to(text, size);
    if (kept.size() < text.size()) {
      notes_.push_back(std::string(field) + ": \"" + text.substr(kept.size()) + "\" of the " + std::string(h.name) +
                       " \"" + text + "\" is cut; the log text keeps it whole");
      spectrum::set_record(log_, {std::string(h.label), text});
    }
    return std::string(kept);
  }

  // The X, Y and Z labels one after the other in their 30 bytes, each ended
  // by a zero (an empty Z label needs none): each whole where all fit, else
  // the room shared evenly, a label shorter than its share leaving the rest
  // to the longer ones.
  std::string labels() {
    const HeaderText* texts[] = {&kHeaderTexts[kXLabelText], &kHeaderTexts[kYLabelText], &kHeaderTexts[kZLabelText]};
    const std::size_t n = d_.z_label.empty() ? 2 : 3;
    std::size_t order[3] = {0, 1, 2}, size[3] = {0, 0, 0};
    std::stable_sort(order, order + n, [&](std::size_t a, std::size_t b) {
      return (d_.*texts[a]->field).size() < (d_.*texts[b]->field).size();
    });
    std::size_t room = NewHeader::kLabelsSize - n;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = order[k];
      size[i] = std::min((d_.*texts[i]->field).size(), room / (n - k));
      room -= size[i];
    }
    std::string all;
    for (std::size_t i = 0; i < n; ++i) all += fit(*texts[i], size[i], "the SPC axis labels share 30 bytes") + '\0';
    return all;
  }

  const spectrum::Records& log() const { return log_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  const spectrum::Description& d_;
  spectrum::Records log_;
  std::vector<std::string> notes_;
};

// The log block after the data: its header, the binary part the source's
// log kept, the text.
void write_log(ValueWriter& out, ByteOrder order, const std::string& binary, const std::string& text) {
  LogHeader log;
  log.logbins = static_cast<std::uint32_t>(binary.size());
  log.logtxto = LogHeader::kSize + log.logbins;
  log.logsizd = log.logtxto + static_cast<std::uint32_t>(text.size());
  log.logsizm = (log.logsizd + 4095) / 4096 * 4096;
  std::uint8_t head[LogHeader::kSize] = {};
  log.encode(head, order);
  out.bytes(head);
  out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(binary.data()), binary.size()));
  out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A map's W planes, where the spectra written fill them evenly; else none,
// and a note.
void set_w_planes(NewHeader& h, const spectrum::Description& d, std::size_t count, std::vector<std::string>& notes) {
  if (d.w_planes == 0) return;
  if (count % d.w_planes == 0) {
    h.fwplanes = d.w_planes;
    h.fwinc = d.w_step;
    h.fwtype = d.w_code;
    return;
  }
  notes.push_back("the " + std::to_string(d.w_planes) + " W planes of the source do not share the " +
                  std::to_string(count) + (count == 1 ? " spectrum" : " spectra") + " written: no W planes are written");
}

// The bytes of the header and the subfiles: where the log block begins.
std::uint64_t data_size(std::span<const Spectrum> spectra, const NewLayout& layout) {
  std::uint64_t size = NewHeader::kSize;
  const bool own_pairs = layout.flags & kOwnXyPairs;
  if (!own_pairs && !layout.even) size += 4 * std::uint64_t(spectra.front().NPTS);
  for (const Spectrum& s : spectra) size += kSubheaderSize + (own_pairs ? 8 : 4) * std::uint64_t(s.NPTS);
  return size;
}

void write_abscissae(ValueWriter& out, const Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I) out.f32(s.x(I));
}

std::vector<std::string> write_new_format(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& file_name,
                                          std::span<const Spectrum> spectra, const WriteOptions& options) {
  const NewLayout layout = layout_of(spectra);
  const bool own_pairs = layout.flags & kOwnXyPairs;
  const Spectrum& first = spectra.front();
  spectrum::Description d = first.description;
  if (options.memo) d.title = *options.memo;

  NewHeader h;
  // Units named in words are kept as the file's axis labels.
  const bool labels = !d.x_label.empty() || !d.y_label.empty() || !d.z_label.empty();
  h.flags = layout.flags | (labels ? kAxisLabels : 0);
  // The Z values' order is the source's, for several spectra.
  if (spectra.size() > 1) h.flags |= d.flags & (kRandomZ | kOrderedZ);
  h.fexper = d.technique;
  h.fexp = kFloatOrdinates;
  h.fnpts = own_pairs ? 0 : static_cast<std::uint32_t>(first.NPTS);  // no directory
  // Binary64 holds every binary32 value exactly.
  const HeaderEnds ends = header_ends(first);
  h.ffirst = layout.even ? ends.first : first.x(1);
  h.flast = layout.even ? ends.last : first.last_abscissa();
  h.fnsub = static_cast<std::uint32_t>(spectra.size());
  // A unit nobody stated is the format's arbitrary code, 0.
  h.fxtype = d.x_code.value_or(0);
  h.fytype = d.y_code.value_or(0);
  h.fztype = d.z_code.value_or(0);
  h.fdate = pack_date(d.date);
  h.fzinc = d.z_step;
  std::vector<std::string> notes;
  set_w_planes(h, d, spectra.size(), notes);
  HeaderTexts texts(d);
  const std::string resolution =
      texts.fit(kHeaderTexts[kResolutionText], NewHeader::kShortTextSize, "the SPC resolution field holds 9 bytes");
  const std::string instrument =
      texts.fit(kHeaderTexts[kInstrumentText], NewHeader::kShortTextSize, "the SPC instrument field holds 9 bytes");
  const std::string memo = texts.fit(kHeaderTexts[kMemoText], NewHeader::kCommentSize, "the SPC memo holds 130 bytes");
  const std::string label_texts = labels ? texts.labels() : std::string();
  const std::string log_text = texts.log().empty() ? std::string() : log_text_of(texts.log());
  const bool log = !log_text.empty() || !d.log_binary.empty();
  const std::uint64_t log_at = data_size(spectra, layout);
  const std::uint64_t log_end = log_at + LogHeader::kSize + d.log_binary.size() + log_text.size();
  if (log && log_end <= UINT32_MAX) {
    h.flogoff = static_cast<std::uint32_t>(log_at);
  } else if (log) {
    notes.push_back("the file is too large for a log block after its data: its log text is not written");
  }
  notes.insert(notes.end(), texts.notes().begin(), texts.notes().end());

  std::uint8_t head[NewHeader::kSize] = {};
  h.encode(head);
  FieldWriter fields(head, h.order());
  fields.text(NewHeader::kResolutionAt, NewHeader::kShortTextSize, resolution);
  fields.text(NewHeader::kSourceAt, NewHeader::kShortTextSize, instrument);
  fields.text(NewHeader::kCommentAt, NewHeader::kCommentSize, memo);
  if (labels) fields.text(NewHeader::kLabelsAt, NewHeader::kLabelsSize, label_texts);

  PoolFile file(rt, pool, file_name, PoolOpen::CreateIfMissing, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77");
  ValueWriter out(rt, file.unit(), h.order());
  out.bytes(head);
  if (!own_pairs && !layout.even) write_abscissae(out, first);
  for (std::size_t K = 0; K < spectra.size(); ++K) {
    const Spectrum& s = spectra[K];
    Subheader sub;
    sub.subexp = kFloatOrdinates;
    sub.subindx = static_cast<std::uint16_t>(K);
    sub.subtime = s.description.z;
    sub.subnext = s.description.z_end.value_or(s.description.z);
    sub.subnpts = own_pairs ? static_cast<std::uint32_t>(s.NPTS) : 0;
    if (h.fwplanes > 0) sub.subwlevel = s.description.w;
    std::uint8_t sub_bytes[kSubheaderSize] = {};
    sub.encode(sub_bytes, h.order());
    out.bytes(sub_bytes);
    if (own_pairs) write_abscissae(out, s);
    for (std::int32_t I = 1; I <= s.NPTS; ++I) out.f32(s.y(I));
  }
  if (h.flogoff != 0) write_log(out, h.order(), d.log_binary, log_text);
  finish(rt, file, out);
  return notes;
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

namespace {

// What the old format cannot hold of a description: a memo or a resolution
// beyond its field, and the texts it has no field for.
std::vector<std::string> old_format_notes(const spectrum::Description& d) {
  std::vector<std::string> notes;
  const std::string whole = " (the new SPC format keeps it whole in its log text)";
  auto cut = [&](const std::string& text, std::size_t size, const char* field) {
    if (text.size() > size)
      notes.push_back(std::string("the old SPC ") + field + " holds " + std::to_string(size) + " bytes: \"" +
                      text.substr(size) + "\" of \"" + text + "\" is cut" + whole);
  };
  cut(d.title, OldHeader::kCommentSize, "memo");
  cut(d.resolution, OldHeader::kResolutionSize, "resolution field");
  std::vector<std::string> lost;
  if (!d.instrument.empty()) lost.push_back("the instrument");
  if (!d.x_label.empty() || !d.y_label.empty() || !d.z_label.empty()) lost.push_back("the axis labels");
  if (!d.records.empty())
    lost.push_back(std::to_string(d.records.size()) + (d.records.size() == 1 ? " record" : " records") + " of the source");
  if (!d.log_binary.empty()) lost.push_back("the binary part of the log block");
  if (lost.empty()) return notes;
  std::string list;
  for (std::size_t i = 0; i < lost.size(); ++i)
    list += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
  notes.push_back("the old SPC format has no field for " + list + ": not written (the new SPC format keeps " +
                  (lost.size() == 1 ? "it" : "them") + ")");
  return notes;
}

}  // namespace

std::vector<std::string> write_spc(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& file,
                                   std::span<const Spectrum> spectra, const WriteOptions& options) {
  if (rt.profile().strict()) {
    if (std::string why = cannot_keep(spectra, options); !why.empty()) rt.fail(recio::Failure{file.name(), why});
  }
  if (spectra.empty()) return {};
  if (options.format == WriteOptions::Format::New) return write_new_format(rt, pool, file, spectra, options);
  const Spectrum& s = spectra.front();
  spectrum::Description d = s.description;
  if (options.memo) d.title = *options.memo;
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
  values.XTYPE = s.description.x_code.value_or(0);
  values.YTYPE = s.description.y_code.value_or(0);
  values.date = s.description.date;
  values.resolution = s.description.resolution;
  values.MEMO.assign(d.title);
  WSPC77(rt, pool, file, s, values);
  return old_format_notes(d);
}

void WRSPC(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, const Spectrum& s,
           const recio::Text<130>& MEMO) {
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

void WSPC77(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, const Spectrum& s,
            const SpcHeaderValues& values) {
  const std::int32_t NPTS = s.NPTS;
  const bool strict = rt.profile().strict();
  PoolFile file(rt, pool, FNAME, PoolOpen::CreateIfMissing, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77");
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
