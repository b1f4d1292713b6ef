#include "spc/spc_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "recio/field_edit.h"
#include "recio/file_statements.h"
#include "spc/log_text.h"
#include "spc/spc_header.h"
#include "spectrum/dates.h"
#include "spectrum/even_axis.h"

namespace spc {

using spectrum::Spectrum;

namespace {

// Where the spectra a reading takes go: each a new spectrum of the caller's,
// or the dialogue's one buffer.
class Sink {
 public:
  virtual ~Sink() = default;
  // The spectrum that spectrum K of the file is read into.
  virtual Spectrum& begin(std::int32_t K) = 0;
  // The spectrum last begun is no whole spectrum of the file: it is dropped.
  virtual void drop() = 0;
  // The first spectrum begun (a later begin may move it: no pointer to it is kept).
  virtual Spectrum& first() = 0;
  // Every spectrum begun.
  virtual std::span<Spectrum> begun() = 0;
};

class NewSpectra : public Sink {
 public:
  NewSpectra(std::vector<Spectrum>& out, std::int32_t capacity) : out_(out), start_(out.size()), capacity_(capacity) {}
  Spectrum& begin(std::int32_t) override { return out_.emplace_back(capacity_); }
  void drop() override { out_.pop_back(); }
  Spectrum& first() override { return out_[start_]; }
  std::span<Spectrum> begun() override { return std::span<Spectrum>(out_).subspan(start_); }

 private:
  std::vector<Spectrum>& out_;
  std::size_t start_;
  std::int32_t capacity_;
};

class Buffer : public Sink {
 public:
  explicit Buffer(Spectrum& s) : s_(s) {}
  Spectrum& begin(std::int32_t) override { return s_; }
  void drop() override {}  // only spectrum 1 is read into it, and it must be whole
  Spectrum& first() override { return s_; }
  std::span<Spectrum> begun() override { return std::span<Spectrum>(&s_, 1); }

 private:
  Spectrum& s_;
};

// The bytes of the file open on a pool unit, taken in order. A read that
// handles nothing and runs past the end of the file is the end-of-file report.
class SpcBytes {
 public:
  SpcBytes(recio::Runtime& rt, std::int32_t unit) : rt_(rt), unit_(unit) {}
  recio::Runtime& runtime() { return rt_; }
  std::int32_t unit() const { return unit_; }

  void read(std::span<std::uint8_t> dst) {
    recio::read_bytes(rt_, unit_, dst);
    position_ += dst.size();
  }
  // False when the file ends before dst is full.
  bool read_or_end(std::span<std::uint8_t> dst) {
    if (recio::read_bytes(rt_, unit_, dst, recio::Handles::EndOfFile)) return false;
    position_ += dst.size();
    return true;
  }
  // Up to n bytes more, fewer where the file ends first.
  std::string take(std::uint64_t n) {
    std::string got;
    std::uint8_t block[4096];
    while (n > 0) {
      const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof block));
      bool whole = true;
      const recio::Status st = recio::read_bytes(rt_, unit_, std::span<std::uint8_t>(block, k), recio::Handles::EndOfFile,
                                                 [&](std::span<std::uint8_t> b) {
                                                   got.append(reinterpret_cast<const char*>(b.data()), b.size());
                                                   whole = b.size() == k;
                                                 });
      if (st || !whole) break;
      n -= k;
    }
    position_ += got.size();
    return got;
  }
  // Passes over n bytes; false where the file ends first.
  bool pass(std::uint64_t n) {
    for (std::uint64_t k = 0; k < n; k += 4096)
      if (take(std::min<std::uint64_t>(4096, n - k)).size() != std::min<std::uint64_t>(4096, n - k)) return false;
    return true;
  }
  // The bytes read from the start of the file, while every read was whole.
  std::uint64_t position() const { return position_; }

  // Hands `count` points of `size` bytes, in blocks, to take(I, bytes, n)
  // for the n whole points of each block from point I, I from 1. Each block
  // is one read statement whose bytes are handed over before its end: at
  // the end of the file every whole point there is has been taken before
  // the report. False when the file ends first and `handles` is EndOfFile.
  template <class Take>
  bool blocks(std::int64_t count, std::size_t size, recio::Handles handles, Take take) {
    constexpr std::size_t kBlock = 4096;
    std::uint8_t block[kBlock];
    const auto per_block = static_cast<std::int64_t>(kBlock / size);
    for (std::int64_t I = 1; I <= count;) {
      const std::int64_t n = std::min(per_block, count - I + 1);
      const std::span<std::uint8_t> dst(block, static_cast<std::size_t>(n) * size);
      const recio::Status st = recio::read_bytes(rt_, unit_, dst, handles, [&](std::span<std::uint8_t> got) {
        position_ += got.size();
        take(I, got.data(), static_cast<std::int64_t>(got.size() / size));
      });
      if (st) return false;
      I += n;
    }
    return true;
  }
  // Reads past the points of a spectrum nobody takes.
  bool skip(std::int64_t count, std::size_t size, recio::Handles handles = recio::Handles::Nothing) {
    return blocks(count, size, handles, [](std::int64_t, const std::uint8_t*, std::int64_t) {});
  }

 private:
  recio::Runtime& rt_;
  std::int32_t unit_;
  std::uint64_t position_ = 0;
};

// Hexadecimal digits of a word, `digits` of them (Zw.w), and h.
std::string hex_word(std::uint32_t v, int digits) {
  char field[8];
  const std::span<char> z(field, static_cast<std::size_t>(digits));
  recio::edit_hex(z, static_cast<std::int32_t>(v), digits);
  return std::string(z.data(), z.size()) + "h";
}

std::string hex_byte(std::uint8_t b) { return hex_word(b, 2); }

// A whole number of binary32 as a message names it: its digits below 2^63,
// else the shortest decimal that reads back to it.
std::string whole_number(float v) {
  if (v < 9223372036854775808.0f) return std::to_string(static_cast<std::int64_t>(v));
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// One reading of one file: the selection and the profile it follows, where
// the spectra go, and what the file says of all of them.
class Reading {
 public:
  Reading(recio::Runtime& rt, std::int32_t unit, std::string_view name, spectrum::Selection which, Sink& sink)
      : in(rt, unit), name_(name), which_(which), profile_(rt.profile()), sink_(sink) {}

  recio::Runtime& runtime() { return in.runtime(); }
  bool strict() const { return profile_.strict(); }
  bool takes(std::int32_t K) const { return which_.takes(K); }
  // The last spectrum the selection takes: no subfile after it is read.
  std::int32_t last_taken(std::int32_t count) const { return which_.all() ? count : which_.index; }

  [[noreturn]] void refuse(std::string reason) { runtime().fail(recio::Failure{std::string(name_), std::move(reason)}); }
  // Strict: a count of points beyond the capacity, as the file gives it and
  // before any point is read.
  void check_count(std::uint64_t npts) {
    if (strict() && npts > static_cast<std::uint64_t>(profile_.capacity())) refuse_count(std::to_string(npts));
  }
  // The same for the old format's count, a real: whole, not negative, within
  // the capacity before it is converted to an integer.
  void check_real_count(float npts) {
    if (!strict()) return;
    if (!(npts >= 0.0f && std::trunc(npts) == npts)) refuse("the point count of the header is no whole number");
    if (npts > static_cast<float>(profile_.capacity())) refuse_count(whole_number(npts));
  }
  // Strict: a count of spectra that the file's bytes cannot hold, each at
  // least `each` bytes after the first `before` (the header and what comes
  // before the first subfile). A stream's size is not known: its spectra are
  // all read (see last_read).
  void check_spectra(std::uint64_t count, std::uint64_t before, std::uint64_t each) {
    const std::int64_t size = runtime().units().size_of(in.unit());
    if (!strict() || size < 0) return;
    const std::uint64_t room = static_cast<std::uint64_t>(size) > before ? static_cast<std::uint64_t>(size) - before : 0;
    if (count > room / each)
      refuse("the header gives " + std::to_string(count) + " spectra: more than the file's " + std::to_string(size) +
             " bytes hold, at " + std::to_string(each) + " bytes each at least");
  }
  // The last spectrum read: the last one taken, or by the modern profile on a
  // stream every one, so that its count is known to be the file's.
  std::int32_t last_read(std::int32_t count) {
    if (strict() && runtime().units().size_of(in.unit()) < 0) return count;
    return std::min(count, last_taken(count));
  }
  // Strict: the selected spectrum is one of the file's.
  void check_selection(std::int32_t count) {
    if (strict() && which_.index > count)
      refuse("there is no spectrum " + std::to_string(which_.index) + ": the file holds " + std::to_string(count) +
             (count == 1 ? " spectrum" : " spectra"));
  }

  // Spectrum K, begun with NPTS points and the file's description, when the
  // selection takes it; nullptr when it does not.
  Spectrum* begin(std::int32_t K, std::int32_t NPTS, const Subheader& sub) {
    if (!which_.takes(K)) return nullptr;
    if (strict() && NPTS > profile_.file_capacity() - held_)
      refuse(std::to_string(held_ + NPTS) + " points in the spectra taken: more than the " +
             std::to_string(profile_.file_capacity()) + " a file may hold");
    if (NPTS > 0) held_ += NPTS;
    Spectrum& s = sink_.begin(K);
    s.NPTS = NPTS;
    if (NPTS > 0) s.reserve(NPTS);  // the classic reading takes a negative count as it stands
    s.description = description;
    set_z(s.description, sub);
    return &s;
  }
  // What a subheader says of its spectrum: its Z values and its W value.
  static void set_z(spectrum::Description& d, const Subheader& sub) {
    d.z = sub.subtime;
    d.z_end = sub.subnext;
    d.w = sub.subwlevel;
  }
  void drop() { sink_.drop(); }
  Spectrum& first_begun() { return sink_.first(); }
  std::span<Spectrum> begun() { return sink_.begun(); }

  SpcBytes in;
  spectrum::Description description;  // what the headers say of every spectrum

 private:
  void refuse_count(const std::string& count) {
    refuse(count + " points: more than the " + std::to_string(profile_.capacity()) + " a spectrum may hold");
  }

  std::int64_t held_ = 0;  // the points of the spectra begun
  std::string_view name_;
  spectrum::Selection which_;
  const recio::Profile& profile_;
  Sink& sink_;
};

// A count of the new format (unsigned 32 bits) as NPTS; a count of 2^31 or
// more cannot be held and the file ends long before it.
std::int32_t count_of(std::uint32_t count) {
  return count > 2147483647u ? 2147483647 : static_cast<std::int32_t>(count);
}

// An abscissa of the header, rounded to binary32: beyond its range is the
// overflow report, a signalling NaN the invalid-operation report.
float header_abscissa(recio::Runtime& rt, double x) {
  return rt.fp_checked([x] { return static_cast<float>(x); });
}

// A block of n stored points from point I decoded into the spectrum's
// elements (element(s, K) the element K, which grows the array to K), the
// first `capacity` kept; those beyond are decoded all the same, since a
// value there can still be a report. The last value decoded is returned.
template <class Element>
float take_block(recio::Runtime& rt, const OrdinateCoding& coding, const std::uint8_t* p, std::int64_t I,
                 std::int64_t n, Spectrum& s, Element element) {
  float scratch[4096 / 2];
  if (n == 0) return 0.0f;
  const std::int64_t kept = std::clamp<std::int64_t>(s.capacity() - I + 1, 0, n);
  if (kept > 0) {
    float* const to = &element(s, static_cast<std::int32_t>(I + kept - 1)) - (kept - 1);  // grows it at once
    coding.decode(rt, p, static_cast<std::size_t>(kept), to);
  }
  if (kept == n) return element(s, static_cast<std::int32_t>(I + n - 1));
  coding.decode(rt, p + static_cast<std::size_t>(kept) * coding.size(), static_cast<std::size_t>(n - kept), scratch);
  return scratch[n - kept - 1];
}

// Every ordinate the file announces is read; those of a spectrum taken are
// converted and the first `capacity` kept. False when the file ends first
// and the read handles that.
bool read_ordinates(SpcBytes& in, const OrdinateCoding& coding, std::int32_t count, Spectrum* s,
                    recio::Handles handles = recio::Handles::Nothing) {
  if (!s) return in.skip(count, coding.size(), handles);
  return in.blocks(count, coding.size(), handles, [&](std::int64_t I, const std::uint8_t* p, std::int64_t n) {
    (void)take_block(in.runtime(), coding, p, I, n, *s, [](Spectrum& t, std::int32_t K) -> float& { return t.Y(K); });
  });
}

// Stored abscissae: X(I) as they stand, the first `capacity` kept; XFIRST is
// X(1) and XLAST the last one stored (X(1) as the spectrum holds it when
// there is none).
void read_abscissae(SpcBytes& in, ByteOrder order, std::int32_t count, Spectrum* s) {
  if (!s) return (void)in.skip(count, 4);
  float last = s->x(1);
  const OrdinateCoding floats{OrdinateCoding::Float32, order};
  (void)in.blocks(count, 4, recio::Handles::Nothing, [&](std::int64_t I, const std::uint8_t* p, std::int64_t n) {
    if (n > 0)
      last = take_block(in.runtime(), floats, p, I, n, *s, [](Spectrum& t, std::int32_t K) -> float& { return t.X(K); });
  });
  s->XFIRST = s->x(1);
  s->XLAST = last;
  s->axis = spectrum::Axis::Stored;
}

// The abscissae of a spectrum on the file's shared stored axis, as the first
// spectrum taken holds them.
void copy_abscissae(const Spectrum& from, Spectrum& to) {
  for (std::int32_t I = 1; I <= to.NPTS && I <= to.capacity(); ++I) to.X(I) = from.x(I);
  to.XFIRST = from.XFIRST;
  to.XLAST = from.XLAST;
  to.axis = spectrum::Axis::Stored;
}

// The even axis from the header's ends: binary32 values in the old header,
// binary64 in the new (which the command line's exact axis keeps; XFIRST and
// XLAST hold their binary32 values).
void set_even_axis(Spectrum& s, float XFIRST, float XLAST, double first, double last) {
  s.XFIRST = XFIRST;
  s.XLAST = XLAST;
  s.axis = spectrum::Axis::Even;
  s.even = spectrum::EvenAxis{{first, std::nullopt}, {last, std::nullopt}};
}
void set_even_axis(Spectrum& s, float XFIRST, float XLAST) { set_even_axis(s, XFIRST, XLAST, XFIRST, XLAST); }

// What --info shows beside the date read: the fields as they are, and the
// word that holds them (the old header's year word carries the Z unit code too).
std::string date_fields_text(std::string_view word, std::uint32_t value, int digits, const spectrum::Date& fields) {
  return std::string(word) + " " + hex_word(value, digits) + ": fields " + spectrum::date_text(fields);
}

// What an old header says of its spectra.
void describe_old(const OldHeader& h, const FieldReader& f, spectrum::Description& d) {
  d.x_code = static_cast<std::uint8_t>(h.XTYPE);
  d.y_code = static_cast<std::uint8_t>(h.YTYPE);
  d.z_code = static_cast<std::uint8_t>(h.ZTYPE);
  d.title = f.text(OldHeader::kCommentAt, OldHeader::kCommentSize);
  d.resolution = f.text(OldHeader::kResolutionAt, OldHeader::kResolutionSize);
  d.date = date_of_fields(h.date);
  if (h.date != spectrum::Date{}) d.date_text = date_fields_text("year word", f.u16(18), 4, h.date);
  d.peaks = spectrum::mass_spectrum(d);
  d.format = "SPC";
  d.version = hex_byte(h.version);
  d.flags = h.flags;
}

// RSPC77 for the old format: the header's spectrum, then with the
// multi-spectrum flag every whole block of a subheader and its points to the
// end of the file. The header's exponent word applies to the first spectrum
// (in every file examined it equals the first subheader's), each later
// subheader's exponent byte to its own.
std::int32_t read_old_format(Reading& r, const std::uint8_t (&first)[kFirstGroup]) {
  recio::Runtime& rt = r.runtime();
  OldHeader h;
  h.decode_first_group(first);
  r.check_real_count(h.count);  // before its conversion, which wraps a larger count
  const std::int32_t NPTS = rt.real_to_int32(h.count);

  std::uint8_t head[OldHeader::kSize];
  std::copy(first, first + kFirstGroup, head);
  r.in.read(std::span(head).subspan(kFirstGroup));
  h.decode_rest(head);
  describe_old(h, FieldReader(head, ByteOrder::Little), r.description);

  const Subheader first_sub = Subheader::decode(std::span(head).subspan<OldHeader::kSubheaderAt, kSubheaderSize>(),
                                                ByteOrder::Little);
  Spectrum* s = r.begin(1, NPTS, first_sub);
  if (s) set_even_axis(*s, h.first, h.last);
  read_ordinates(r.in, OrdinateCoding::old_format(h.flags, h.IEXP), NPTS, s);
  std::int32_t count = 1;
  if (!(h.flags & kMultiSpectra)) return count;
  for (std::int32_t K = 2;; ++K) {
    std::uint8_t sub_bytes[kSubheaderSize];
    if (!r.in.read_or_end(sub_bytes)) break;
    const Subheader sub = Subheader::decode(sub_bytes, ByteOrder::Little);
    const OrdinateCoding coding = sub.subexp == kFloatOrdinates
                                      ? OrdinateCoding::exponent_byte(h.flags, sub.subexp, ByteOrder::Little)
                                      : OrdinateCoding::old_format(h.flags, sub.subexp);
    s = r.begin(K, NPTS, sub);
    if (s) set_even_axis(*s, h.first, h.last);
    if (!read_ordinates(r.in, coding, NPTS, s, recio::Handles::EndOfFile)) {
      if (s) r.drop();
      break;
    }
    count = K;
  }
  return count;
}

// The X, Y and Z labels of a header that names its axes in words: three
// texts one after the other, each ended by a zero (or by the field's end).
void read_labels(const FieldReader& f, spectrum::Description& d) {
  std::string all;
  for (int i = 0; i < NewHeader::kLabelsSize; ++i) all.push_back(static_cast<char>(f.u8(NewHeader::kLabelsAt + i)));
  std::string* labels[] = {&d.x_label, &d.y_label, &d.z_label};
  std::size_t at = 0;
  for (std::string* label : labels) {
    if (at >= all.size()) break;
    const std::size_t end = std::min(all.find('\0', at), all.size());
    *label = all.substr(at, end - at);
    at = end + 1;
  }
}

// What a new header says of its spectra.
void describe_new(const NewHeader& h, const FieldReader& f, spectrum::Description& d) {
  d.x_code = h.fxtype;
  d.y_code = h.fytype;
  d.z_code = h.fztype;
  d.technique = h.fexper;
  d.title = f.text(NewHeader::kCommentAt, NewHeader::kCommentSize);
  d.resolution = f.text(NewHeader::kResolutionAt, NewHeader::kShortTextSize);
  d.instrument = f.text(NewHeader::kSourceAt, NewHeader::kShortTextSize);
  d.date = date_of_fdate(h.fdate);
  if (h.fdate != 0) d.date_text = date_fields_text("fdate", h.fdate, 8, unpack_date(h.fdate));
  if (h.flags & kAxisLabels) read_labels(f, d);
  d.z_step = h.fzinc;
  d.w_planes = h.fwplanes;
  d.w_step = h.fwinc;
  d.w_code = h.fwtype;
  d.peaks = spectrum::mass_spectrum(d);
  d.format = "SPC";
  d.version = hex_byte(h.version);
  d.flags = h.flags;
}

// The subfiles of a new-format file, walked in order from the end of the
// header (or of the shared abscissae) up to the last one taken.
class NewSubfiles {
 public:
  NewSubfiles(Reading& r, const NewHeader& h, std::int32_t last) : r_(r), h_(h), last_(last) {
    // The header's first and last abscissa make the even axis; stored
    // abscissae have their own, and the header's are not used then.
    if (!stored()) {
      XFIRST_ = header_abscissa(r.runtime(), h.ffirst);
      XLAST_ = header_abscissa(r.runtime(), h.flast);
    }
  }

  // X-Y pairs: each subfile its count, then (when stored) its abscissae.
  void read_pairs() {
    for (std::int32_t K = 1; K <= last_; ++K) {
      const Subheader sub = subheader();
      if (r_.takes(K)) r_.check_count(sub.subnpts);  // before any point of it is read
      const std::int32_t NPTS = count_of(sub.subnpts);
      Spectrum* s = r_.begin(K, NPTS, sub);
      if (s) set_even_axis(*s, XFIRST_, XLAST_, h_.ffirst, h_.flast);
      if (stored()) read_abscissae(r_.in, h_.order(), NPTS, s);
      read_ordinates(r_.in, coding(sub), NPTS, s);
    }
  }

  // One axis for all: the header's count, and with stored abscissae one
  // array of them before the first subheader. The first spectrum taken is
  // begun before that array and reads it; the later ones copy it.
  void read_shared_axis() {
    const std::int32_t NPTS = count_of(h_.fnpts);  // a subheader's count here means nothing
    std::int32_t first_taken = 0;
    if (stored()) {
      for (std::int32_t K = 1; K <= last_ && first_taken == 0; ++K)
        if (r_.takes(K)) first_taken = K;
      read_abscissae(r_.in, h_.order(), NPTS, first_taken ? r_.begin(first_taken, NPTS, Subheader{}) : nullptr);
    }
    for (std::int32_t K = 1; K <= last_; ++K) {
      const Subheader sub = subheader();
      Spectrum* s = K == first_taken ? &r_.first_begun() : r_.begin(K, NPTS, sub);
      if (s) {
        Reading::set_z(s->description, sub);
        if (!stored()) set_even_axis(*s, XFIRST_, XLAST_, h_.ffirst, h_.flast);
        if (stored() && K != first_taken) copy_abscissae(r_.first_begun(), *s);
      }
      read_ordinates(r_.in, coding(sub), NPTS, s);
    }
  }

 private:
  bool stored() const { return h_.flags & kStoredAbscissae; }
  Subheader subheader() {
    std::uint8_t bytes[kSubheaderSize];
    r_.in.read(bytes);
    return Subheader::decode(bytes, h_.order());
  }
  // One spectrum takes the header's exponent, several each its subheader's
  // own, 0 and 80h included.
  OrdinateCoding coding(const Subheader& sub) const {
    return OrdinateCoding::exponent_byte(h_.flags, h_.flags & kMultiSpectra ? sub.subexp : h_.fexp, h_.order());
  }

  Reading& r_;
  const NewHeader& h_;
  std::int32_t last_;
  float XFIRST_ = 0.0f, XLAST_ = 0.0f;
};

// Beyond these a log block's parts are not kept, and a note says so: no
// instrument writes a log of more than some kilobytes, and a file that
// claims more holds no more than its own bytes.
constexpr std::uint64_t kMaxLogText = 1 << 26;
constexpr std::uint64_t kMaxLogBinary = 1 << 26;

// The log block at flogoff, when it lies after what was read: its binary part
// and its text, as far as the file holds them, into the description of every
// spectrum taken. A block that runs past the end of the file gives what is
// there; one that lies inside what was read is no log block.
void read_log(Reading& r, const NewHeader& h) {
  if (h.flogoff == 0 || h.flogoff < r.in.position() || r.begun().empty()) return;
  std::uint8_t head[LogHeader::kSize];
  if (!r.in.pass(h.flogoff - r.in.position()) || !r.in.read_or_end(head)) return;
  const LogHeader log = LogHeader::decode(head, h.order());
  std::vector<std::string> notes;
  std::string binary = r.in.take(std::min<std::uint64_t>(log.logbins, kMaxLogBinary));
  if (log.logbins > kMaxLogBinary) {
    notes.push_back("the binary part of the log block (" + std::to_string(log.logbins) + " bytes) is not kept");
    binary.clear();
  }
  // The text begins at logtxto from the block's start and ends with the block.
  const std::uint64_t read = LogHeader::kSize + std::uint64_t{log.logbins};
  std::string text;
  if (log.logtxto >= read && log.logsizd > log.logtxto && r.in.pass(log.logtxto - read)) {
    const std::uint64_t size = log.logsizd - log.logtxto;
    text = r.in.take(std::min(size, kMaxLogText));
    if (size > kMaxLogText && text.find('\0') == std::string::npos)
      notes.push_back("the log text is cut to its first " + std::to_string(kMaxLogText) + " bytes");
  }
  for (Spectrum& s : r.begun()) {
    s.description.log_binary = binary;
    read_log_text(text, s.description);
    s.notes.insert(s.notes.end(), notes.begin(), notes.end());
  }
}

// RSPC77 for the new format: fnsub spectra with the multi-spectrum flag,
// else one. With X-Y pairs the header's count is a directory offset, which
// is not used: the subfiles are walked in order.
std::int32_t read_new_format(Reading& r, const std::uint8_t (&first)[kFirstGroup]) {
  std::uint8_t head[NewHeader::kSize];
  std::copy(first, first + kFirstGroup, head);
  r.in.read(std::span(head).subspan(kFirstGroup));
  const NewHeader h = NewHeader::decode(head);
  describe_new(h, FieldReader(head, h.order()), r.description);

  // A count of 0 subfiles still has its first one.
  const std::uint32_t subfiles_given = h.flags & kMultiSpectra ? std::max<std::uint32_t>(1, h.fnsub) : 1;
  if (h.flags & kOwnXyPairs) {
    r.check_spectra(subfiles_given, NewHeader::kSize, kSubheaderSize);
  } else {
    // One axis for all: its count first, then the subfiles of that many points.
    r.check_count(h.fnpts);
    const std::uint64_t shared = h.flags & kStoredAbscissae ? 4 * std::uint64_t{h.fnpts} : 0;
    const std::uint64_t point = h.flags & kSixteenBit ? 2 : 4;  // a float subfile of a 16-bit file has 4
    r.check_spectra(subfiles_given, NewHeader::kSize + shared, kSubheaderSize + point * h.fnpts);
  }
  const std::int32_t count = count_of(subfiles_given);
  r.check_selection(count);
  NewSubfiles subfiles(r, h, r.last_read(count));
  if (h.flags & kOwnXyPairs) {
    subfiles.read_pairs();
  } else {
    subfiles.read_shared_axis();
  }
  if (r.strict()) read_log(r, h);
  return count;
}

// RSPC77: opens NAME on a pool unit, reads the spectra the selection takes
// and closes the file (the reader's close reports nothing). An unknown
// version stops the program, or by the modern profile is refused.
std::int32_t RSPC77(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& NAME, spectrum::Selection which,
                    Sink& sink) {
  PoolFile file(rt, pool, NAME, PoolOpen::Existing, "ERROR OPENING SPECTRA-CALC FILE IN RSPC77");
  Reading r(rt, file.unit(), NAME.name(), which, sink);
  std::uint8_t first[kFirstGroup];
  r.in.read(first);
  std::int32_t count = 0;
  switch (first[1]) {
    case kOldFormat: count = read_old_format(r, first); break;
    case kNewLittleEndian:
    case kNewBigEndian: count = read_new_format(r, first); break;
    default:
      if (r.strict())
        r.refuse("not an SPC file of a known version: its second byte is " + hex_byte(first[1]) +
                 ", not 4Bh, 4Ch or 4Dh");
      rt.stop("UNKNOWN SPC FILE VERSION IN RSPC77", 1);
  }
  (void)file.close(recio::Handles::Everything);  // not examined: nothing written is lost
  r.check_selection(count);  // an old multi-file's count is known at its end
  return count;
}

// The modern profile decides each axis (stored abscissae are binary values)
// and computes an even one exactly; the classic reading rebuilds it.
void fill_axis(recio::Runtime& rt, Spectrum& s) {
  const bool exact = rt.profile().exact_even_axes();
  if (exact) spectrum::decide_axis(s);
  if (s.axis != spectrum::Axis::Even) return;
  if (exact) return spectrum::fill_exact_even_axis(rt, s);
  s.even.reset();  // the dialogue's arithmetic: XFIRST and XLAST alone
  spectrum::rebuild_even_axis(rt, s);
}

}  // namespace

std::int32_t read_spc(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& file, spectrum::Selection which,
                      std::vector<Spectrum>& out) {
  const std::size_t before = out.size();
  NewSpectra sink(out, rt.profile().capacity());
  const std::int32_t count = RSPC77(rt, pool, file, which, sink);
  for (std::size_t i = before; i < out.size(); ++i) fill_axis(rt, out[i]);
  return count;
}

void RDSPC(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, Spectrum& s) {
  Buffer sink(s);
  (void)RSPC77(rt, pool, FNAME, spectrum::Selection{1}, sink);
  fill_axis(rt, s);
}

}  // namespace spc
