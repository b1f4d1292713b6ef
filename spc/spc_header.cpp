/*
 * Translates SPC headers, date words and stored ordinates between raw bytes and values. Every
 * multi-byte header field passes through FieldReader or FieldWriter, which place bytes by the byte
 * order given at construction, so decoders and encoders differ only in offsets and order.
 * Ordinates take a second path: an OrdinateCoding is chosen from flags and exponent, and its
 * decode either copies float bits or hands the integer to scaled_ordinate. Encoders write only the
 * bytes of their own fields and leave the rest of the buffer as it was.
 */
#include "spc/spc_header.h"

#include <bit>
#include <cmath>

#include "spectrum/dates.h"

namespace spc {

// Builds the value from its least significant byte up, with byte_position saying where each one
// lies. With HighWordFirst and size 4 the positions are 2, 3, 0, 1, so the bytes 34 12 78 56 (hex)
// give 12345678h.
std::uint64_t FieldReader::unsigned_of(std::size_t at, std::size_t size) const {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < size; ++k) v |= std::uint64_t{b_[at + byte_position(order_, size, k)]} << (8 * k);
  return v;
}

float FieldReader::f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }

double FieldReader::f64(std::size_t at) const { return std::bit_cast<double>(unsigned_of(at, 8)); }

std::string FieldReader::text(std::size_t at, std::size_t size) const {
  std::string_view t(reinterpret_cast<const char*>(b_.data() + at), size);
  t = t.substr(0, t.find('\0'));
  // A field of blanks alone, or one that starts with a zero byte, finds no last character and
  // becomes an empty string.
  std::size_t end = t.find_last_not_of(' ');
  return std::string(t.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Only the low `size` bytes of v are stored; negative integers arrive already cast to their
// unsigned pattern.
void FieldWriter::put(std::size_t at, std::size_t size, std::uint64_t v) {
  for (std::size_t k = 0; k < size; ++k) b_[at + byte_position(order_, size, k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

void FieldWriter::f32(std::size_t at, float v) { put(at, 4, std::bit_cast<std::uint32_t>(v)); }

void FieldWriter::f64(std::size_t at, double v) { put(at, 8, std::bit_cast<std::uint64_t>(v)); }

void FieldWriter::text(std::size_t at, std::size_t size, std::string_view v) {
  v = v.substr(0, std::min(v.size(), size));  // a text that fills its field has no zero after it, as files write it
  for (std::size_t i = 0; i < size; ++i) b_[at + i] = i < v.size() ? static_cast<std::uint8_t>(v[i]) : 0;
}

void OldHeader::decode_first_group(std::span<const std::uint8_t, kFirstGroup> b) {
  FieldReader f(b, ByteOrder::Little);
  flags = f.u8(0);
  version = f.u8(1);
  IEXP = f.i16(2);
  count = f.f32(4);
  first = f.f32(8);
  last = f.f32(12);
}

void OldHeader::decode_rest(std::span<const std::uint8_t, kSize> b) {
  FieldReader f(b, ByteOrder::Little);
  XTYPE = f.u8(16);
  YTYPE = f.u8(17);
  // Two values share this word: 37C6h gives ZTYPE 3 and year 7C6h, which is 1990.
  const std::uint16_t year = f.u16(18);
  ZTYPE = year >> 12;
  date = {static_cast<std::uint16_t>(year & 0x0FFF), f.u8(20), f.u8(21), f.u8(22), f.u8(23)};
}

void OldHeader::encode(std::span<std::uint8_t, kSize> b) const {
  FieldWriter f(b, ByteOrder::Little);
  f.u8(0, flags);
  f.u8(1, version);
  f.i16(2, IEXP);
  f.f32(4, count);
  f.f32(8, first);
  f.f32(12, last);
  f.u8(16, static_cast<std::uint8_t>(XTYPE));
  f.u8(17, static_cast<std::uint8_t>(YTYPE));
  // The year is masked so that it cannot spill into ZTYPE's four bits, and the cast drops any bits
  // of ZTYPE above those four.
  f.u16(18, static_cast<std::uint16_t>((ZTYPE << 12) | (date.year & 0x0FFF)));
  f.u8(20, date.month);
  f.u8(21, date.day);
  f.u8(22, date.hour);
  f.u8(23, date.minute);
}

NewHeader NewHeader::decode(std::span<const std::uint8_t, kSize> b) {
  NewHeader h;
  // The version has to be set before the reader is built, because order() derives the byte order
  // from it. Being a single byte, it reads the same in either order.
  h.version = b[1];
  FieldReader f(b, h.order());
  h.flags = f.u8(0);
  h.fexper = f.u8(2);
  h.fexp = f.i8(3);
  h.fnpts = f.u32(4);
  h.ffirst = f.f64(8);
  h.flast = f.f64(16);
  h.fnsub = f.u32(24);
  h.fxtype = f.u8(28);
  h.fytype = f.u8(29);
  h.fztype = f.u8(30);
  h.fdate = f.u32(32);
  h.flogoff = f.u32(NewHeader::kLogOffsetAt);
  h.fzinc = f.f32(312);
  h.fwplanes = f.u32(316);
  h.fwinc = f.f32(320);
  h.fwtype = f.u8(324);
  return h;
}

void NewHeader::encode(std::span<std::uint8_t, kSize> b) const {
  FieldWriter f(b, order());
  f.u8(0, flags);
  f.u8(1, version);
  f.u8(2, fexper);
  f.i8(3, fexp);
  f.u32(4, fnpts);
  f.f64(8, ffirst);
  f.f64(16, flast);
  f.u32(24, fnsub);
  f.u8(28, fxtype);
  f.u8(29, fytype);
  f.u8(30, fztype);
  f.u32(32, fdate);
  f.u32(kLogOffsetAt, flogoff);
  f.f32(312, fzinc);
  f.u32(316, fwplanes);
  f.f32(320, fwinc);
  f.u8(324, fwtype);
}

Subheader Subheader::decode(std::span<const std::uint8_t, kSubheaderSize> b, ByteOrder order) {
  FieldReader f(b, order);
  // The values fill the members by position, so this list must keep the declaration order of
  // Subheader; the offsets skip bytes that are not decoded.
  return {f.i8(1), f.u16(2), f.f32(4), f.f32(8), f.u32(16), f.f32(24)};
}

void Subheader::encode(std::span<std::uint8_t, kSubheaderSize> b, ByteOrder order) const {
  FieldWriter f(b, order);
  f.i8(1, subexp);
  f.u16(2, subindx);
  f.f32(4, subtime);
  f.f32(8, subnext);
  f.u32(16, subnpts);
  f.f32(24, subwlevel);
}

LogHeader LogHeader::decode(std::span<const std::uint8_t, kSize> b, ByteOrder order) {
  FieldReader f(b, order);
  return {f.u32(0), f.u32(4), f.u32(8), f.u32(12)};
}

void LogHeader::encode(std::span<std::uint8_t, kSize> b, ByteOrder order) const {
  FieldWriter f(b, order);
  f.u32(0, logsizd);
  f.u32(4, logsizm);
  f.u32(8, logtxto);
  f.u32(12, logbins);
}

// Takes the fields apart without checking them, so month 0 or 15 comes through as it is. For
// example, 7DE369CDh is year 2014, month 3, day 13, 07:13.
spectrum::Date unpack_date(std::uint32_t w) {
  return {static_cast<std::uint16_t>(w >> 20), static_cast<std::uint8_t>((w >> 16) & 0x0F),
          static_cast<std::uint8_t>((w >> 11) & 0x1F), static_cast<std::uint8_t>((w >> 6) & 0x1F),
          static_cast<std::uint8_t>(w & 0x3F)};
}

// Each mask keeps an oversized field out of its neighbours; a year of 4096 or more loses its upper
// bits.
std::uint32_t pack_date(const spectrum::Date& d) {
  return (std::uint32_t{d.year} & 0x0FFF) << 20 | (std::uint32_t{d.month} & 0x0F) << 16 |
         (std::uint32_t{d.day} & 0x1F) << 11 | (std::uint32_t{d.hour} & 0x1F) << 6 | (std::uint32_t{d.minute} & 0x3F);
}

spectrum::Date date_of_fields(const spectrum::Date& f) {
  std::int64_t year = f.year;
  // Year 0 is left alone, so an unset date is not turned into 1900.
  if (year >= 1 && year < 200) year += 1900;
  return spectrum::calendar_date(year, f.month, f.day, f.hour, f.minute);
}

spectrum::Date date_of_fdate(std::uint32_t fdate) {
  const std::uint32_t year = fdate >> 20;
  // 53215A98h has 532h, or 1330, in its year bits, so the word is taken as seconds. Years below
  // 200 still go to date_of_fields, which may add 1900.
  if (year >= 200 && year < 1900) return spectrum::unix_time_date(fdate);
  return date_of_fields(unpack_date(fdate));
}

OrdinateCoding OrdinateCoding::old_format(std::uint8_t flags, std::int32_t IEXP) {
  // No exponent selects floats here: -128 is a scale like any other.
  return {flags & kSixteenBit ? Integer16 : Integer32, ByteOrder::HighWordFirst, IEXP};
}

OrdinateCoding OrdinateCoding::exponent_byte(std::uint8_t flags, std::int32_t exponent, ByteOrder order) {
  // The float mark is tested first, so it wins even when the 16-bit flag is set.
  Kind k = exponent == kFloatOrdinates ? Float32 : flags & kSixteenBit ? Integer16 : Integer32;
  return {k, order, exponent};
}

// Subtracting the integer's width makes the stored value a signed fraction of 2^exponent: with
// exponent 1, a 16-bit 16384 gives 16384 x 2^-15 = 0.5, and a 32-bit 2^30 gives the same. The
// caller must supply size() readable bytes at p.
float OrdinateCoding::decode(recio::Runtime& rt, const std::uint8_t* p) const {
  FieldReader f(std::span<const std::uint8_t>(p, size()), order);
  switch (kind) {
    case Float32: return f.f32(0);
    case Integer16: return scaled_ordinate(rt, f.i16(0), exponent - 16);
    case Integer32: break;
  }
  return scaled_ordinate(rt, f.i32(0), exponent - 32);
}

void OrdinateCoding::decode(recio::Runtime& rt, const std::uint8_t* p, std::size_t n, float* out) const {
  if (kind != Float32) {
    for (std::size_t i = 0; i < n; ++i) out[i] = decode(rt, p + i * size());
    return;
  }
  // Floats are most of what instruments write: one loop of loads the
  // compiler turns into moves (and byte swaps for the other order).
  const bool big = order == ByteOrder::Big;
  for (std::size_t i = 0; i < n; ++i, p += 4) {
    const std::uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    // The bits are assembled as an integer and reinterpreted, never converted, so NaN payloads
    // survive.
    out[i] = std::bit_cast<float>(big ? b0 << 24 | b1 << 16 | b2 << 8 | b3 : b3 << 24 | b2 << 16 | b1 << 8 | b0);
  }
}

float scaled_ordinate(recio::Runtime& rt, std::int32_t v, std::int32_t shift) {
  // A tiny negative product keeps its sign as -0.0, just as rounding it would.
  if (v == 0 || shift < -400) return v < 0 ? -0.0f : 0.0f;  // far below the smallest binary32 value
  // V is at least 1 in magnitude here, so the product is at least 2^201, past the binary32 limit
  // near 2^128 whatever V is. The two bounds also keep 1023 + shift between 623 and 1223, a valid
  // binary64 exponent field.
  if (shift > 200) rt.math_fatal(recio::MathCondition::Overflow);
  // |V| <= 2^31 and -400 <= shift <= 200: V x 2^shift lies between 2^-400
  // and 2^231, so binary64 holds it exactly, far from its own subnormals, and
  // its conversion to binary32 is the one rounding. Below 2^127 that rounding
  // cannot overflow, and only larger scales need the check.
  // 2^shift from its bits: the same exact product as std::ldexp, without the call.
  const double exact = static_cast<double>(v) * std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
  // At shift 96 the largest magnitude is 2^31 x 2^96 = 2^127, which still fits. Above that, the
  // narrowing stays inside the callable so that fp_checked surrounds the operation that can
  // overflow.
  if (shift <= 96) return static_cast<float>(exact);
  return rt.fp_checked([exact] { return static_cast<float>(exact); });
}

}  // namespace spc
