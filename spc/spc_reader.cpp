#include "spc/spc_reader.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "recio/file_statements.h"
#include "recio/read.h"
#include "spc/spc_header.h"
#include "spc/unit_pool.h"
#include "spectrum/even_axis.h"

namespace spc {

using spectrum::Spectrum;

namespace {

// The bytes of the file open on a pool unit, taken in order. A read that runs
// past the end of the file is the end-of-file report.
class SpcBytes {
 public:
  SpcBytes(recio::Runtime& rt, std::int32_t unit) : rt_(rt), unit_(unit) {}
  recio::Runtime& runtime() { return rt_; }

  void read(std::uint8_t* dst, std::size_t n) { recio::read_bytes(rt_, unit_, std::span<std::uint8_t>(dst, n)); }

  // Hands each of `count` points of `size` bytes to take(I, bytes), I from 1.
  // Points are read in blocks, each block one read statement whose end comes
  // after its complete points are handed over: at the end of the file every
  // point there is has been taken before the report.
  template <class Take>
  void points(std::int64_t count, std::size_t size, Take take) {
    constexpr std::size_t kBlock = 4096;
    std::uint8_t block[kBlock];
    const auto per_block = static_cast<std::int64_t>(kBlock / size);
    for (std::int64_t I = 1; I <= count;) {
      const std::int64_t n = std::min(per_block, count - I + 1);
      recio::StatementStatus st(rt_, recio::Statement::Read, recio::Handles::Nothing);
      std::size_t got = 0;
      st.report(rt_.units().read_bytes(unit_, block, static_cast<std::size_t>(n) * size, &got));
      const std::int64_t whole = st.ok() ? n : static_cast<std::int64_t>(got / size);
      for (std::int64_t j = 0; j < whole; ++j) take(I + j, block + static_cast<std::size_t>(j) * size);
      (void)st.end_naming([&] { return rt_.units().name_of(unit_); });  // handles nothing
      I += n;
    }
  }

 private:
  recio::Runtime& rt_;
  std::int32_t unit_;
};

// The resolution value of a header's resolution text; a text that does not
// parse leaves it as it was, and nothing uses it.
void read_resolution(recio::Runtime& rt, const std::uint8_t* text, float& RES) {
  static constexpr recio::Layout kResolution("(F4.1,I1)");
  std::string_view RESTXT(reinterpret_cast<const char*>(text), OldHeader::kResolutionSize);
  (void)recio::read_internal(rt, RESTXT, kResolution, {RES}, recio::Handles::Everything);
}

void read_comment(const std::uint8_t* text, SpcDetails& d) {
  d.CMNT.assign(std::string_view(reinterpret_cast<const char*>(text), OldHeader::kCommentSize));
}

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

// Every ordinate the file announces is read and converted; the first 16384 are kept.
void read_ordinates(SpcBytes& in, const OrdinateCoding& coding, std::int32_t count, Spectrum& s) {
  in.points(count, coding.size(), [&](std::int64_t I, const std::uint8_t* p) {
    const float y = coding.decode(in.runtime(), p);
    if (I <= s.capacity()) s.y(static_cast<std::int32_t>(I)) = y;
  });
}

// Stored abscissae: X(I) as they stand, the first 16384 kept; XFIRST is X(1)
// and XLAST the last one stored (X(1) as the buffer holds it when there is none).
void read_abscissae(SpcBytes& in, ByteOrder order, std::int32_t count, Spectrum& s) {
  float last = s.x(1);
  in.points(count, 4, [&](std::int64_t I, const std::uint8_t* p) {
    last = Fields(std::span<const std::uint8_t>(p, 4), order).f32(0);
    if (I <= s.capacity()) s.x(static_cast<std::int32_t>(I)) = last;
  });
  s.XFIRST = s.x(1);
  s.XLAST = last;
}

Axis read_old_format(SpcBytes& in, const std::uint8_t (&first)[kFirstGroup], Spectrum& s, SpcDetails& d) {
  OldHeader h = OldHeader::decode(first);
  s.XFIRST = h.first;
  s.XLAST = h.last;
  s.NPTS = in.runtime().real_to_int32(h.count);

  std::uint8_t types[4], date[4], text[OldHeader::kTextGroup];
  in.read(types, sizeof types);
  h.decode_types(types);
  d.XTYPE = h.XTYPE;
  d.YTYPE = h.YTYPE;
  in.read(date, sizeof date);  // month, day, hour, minute: not used
  in.read(text, sizeof text);
  read_resolution(in.runtime(), text, d.RES);
  read_comment(text + (OldHeader::kCommentAt - OldHeader::kResolutionAt), d);

  read_ordinates(in, OrdinateCoding::old_format(h.flags, h.IEXP), s.NPTS, s);
  return Axis::Even;
}

// The first spectrum of a new-format file. Its subheader and data follow the
// header, after the shared abscissae when the file stores them; a spectrum
// with X-Y pairs of its own has its count in the subheader and its abscissae
// after it. The header's count is then a directory offset and is not used.
Axis read_new_format(SpcBytes& in, const std::uint8_t (&first)[kFirstGroup], Spectrum& s, SpcDetails& d) {
  std::uint8_t head[NewHeader::kSize];
  std::memcpy(head, first, kFirstGroup);
  in.read(head + kFirstGroup, NewHeader::kSize - kFirstGroup);
  const NewHeader h = NewHeader::decode(head);
  d.XTYPE = h.fxtype;
  d.YTYPE = h.fytype;
  read_resolution(in.runtime(), head + NewHeader::kResolutionAt, d.RES);
  read_comment(head + NewHeader::kCommentAt, d);
  s.XFIRST = header_abscissa(in.runtime(), h.ffirst);
  s.XLAST = header_abscissa(in.runtime(), h.flast);

  const bool own_pairs = h.flags & kOwnXyPairs;
  const bool stored = h.flags & kStoredAbscissae;
  std::uint8_t sub_bytes[kSubheaderSize];
  Subheader sub;
  if (own_pairs) {
    in.read(sub_bytes, sizeof sub_bytes);
    sub = Subheader::decode(sub_bytes, h.order);
    s.NPTS = count_of(sub.subnpts);
    if (stored) read_abscissae(in, h.order, s.NPTS, s);
  } else {
    s.NPTS = count_of(h.fnpts);  // a subheader count here means nothing
    if (stored) read_abscissae(in, h.order, s.NPTS, s);
    in.read(sub_bytes, sizeof sub_bytes);
    sub = Subheader::decode(sub_bytes, h.order);
  }
  // One spectrum: the header's exponent. Several: each subheader's own, 0 included.
  const std::int32_t exponent = h.flags & kMultiSpectra ? sub.subexp : h.fexp;
  read_ordinates(in, OrdinateCoding::new_format(h.flags, exponent, h.order), s.NPTS, s);
  return stored ? Axis::Stored : Axis::Even;
}

}  // namespace

void RDSPC(recio::Runtime& rt, std::string_view FNAME, Spectrum& s) {
  SpcDetails details;
  if (RSPC77(rt, FNAME, s, details) == Axis::Even) spectrum::rebuild_even_axis(rt, s);
}

Axis RSPC77(recio::Runtime& rt, std::string_view FNAME, Spectrum& s, SpcDetails& d) {
  const std::int32_t IUNIT = open_on_pool_unit(rt, FNAME, PoolOpen::Existing, "ERROR OPENING SPECTRA-CALC FILE IN RSPC77");
  SpcBytes in(rt, IUNIT);
  std::uint8_t first[kFirstGroup];
  in.read(first, sizeof first);
  Axis axis;
  switch (first[1]) {
    case kOldFormat: axis = read_old_format(in, first, s, d); break;
    case kNewLittleEndian:
    case kNewBigEndian: axis = read_new_format(in, first, s, d); break;
    default: rt.stop("UNKNOWN SPC FILE VERSION IN RSPC77", 1);  // not an SPC file of a known version
  }
  std::int32_t ISTAT = 0;
  PUTCHAN(rt, IUNIT, ISTAT);  // not examined
  return axis;
}

}  // namespace spc
