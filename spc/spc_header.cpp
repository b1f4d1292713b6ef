#include "spc/spc_header.h"

#include <bit>
#include <cmath>
#include <cstring>


namespace spc {
namespace {

// A 32-bit header value of the old format (bytes 0-3 and 16-19): b0 = bits
// 24-31, b1 = bits 16-23, b2 = bits 0-7, b3 = bits 8-15.
std::int32_t header_value(const std::uint8_t* b) {
  std::uint32_t u = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[3]} << 8) | b[2];
  return static_cast<std::int32_t>(u);
}

void put_header_value(std::int32_t v, std::uint8_t* b) {
  auto u = static_cast<std::uint32_t>(v);
  b[0] = static_cast<std::uint8_t>(u >> 24);
  b[1] = static_cast<std::uint8_t>(u >> 16);
  b[2] = static_cast<std::uint8_t>(u);
  b[3] = static_cast<std::uint8_t>(u >> 8);
}

}  // namespace

std::uint64_t Fields::unsigned_of(std::size_t at, int size) const {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) {
    int k = order_ == ByteOrder::Big ? i : size - 1 - i;  // most significant byte first
    v = (v << 8) | b_[at + static_cast<std::size_t>(k)];
  }
  return v;
}

float Fields::f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }

double Fields::f64(std::size_t at) const { return std::bit_cast<double>(unsigned_of(at, 8)); }

OldHeader OldHeader::decode(std::span<const std::uint8_t, kFirstGroup> b) {
  OldHeader h;
  std::int32_t flags_version = 0, word = 0;
  SPLIT2(header_value(b.data()), flags_version, word);
  h.flags = b[0];
  h.version = b[1];
  h.IEXP = word > 32767 ? word - 65536 : word;  // the exponent word is two's complement
  Fields f(b, ByteOrder::Little);
  h.count = f.f32(4);
  h.first = f.f32(8);
  h.last = f.f32(12);
  return h;
}

void OldHeader::decode_types(std::span<const std::uint8_t, 4> b) {
  std::int32_t high = 0, year = 0, unused1 = 0, unused2 = 0;
  SPLIT2(header_value(b.data()), high, year);
  SPLIT4(high, unused1, unused2, XTYPE, YTYPE);
}

void OldHeader::encode(std::span<std::uint8_t, 20> b) const {
  // A negative IEXP borrows one from the version position, which is why a
  // writer marks such a file 4Eh: the bytes come out as 4Dh and the word.
  const std::int32_t IVERS = IEXP < 0 ? kOldFormat + 1 : version;
  std::int32_t head = 0;
  PACK4(head, flags, IVERS, 0, 0);
  head = static_cast<std::int32_t>(static_cast<std::uint32_t>(head) + static_cast<std::uint32_t>(IEXP));
  put_header_value(head, b.data());
  std::memcpy(b.data() + 4, &count, 4);
  std::memcpy(b.data() + 8, &first, 4);
  std::memcpy(b.data() + 12, &last, 4);
  std::int32_t types = 0;
  PACK4(types, XTYPE, YTYPE, 0, 0);  // x-type, y-type and a zero year
  put_header_value(types, b.data() + 16);
}

NewHeader NewHeader::decode(std::span<const std::uint8_t, kSize> b) {
  NewHeader h;
  h.flags = b[0];
  h.order = b[1] == kNewBigEndian ? ByteOrder::Big : ByteOrder::Little;
  Fields f(b, h.order);
  h.fexp = f.i8(3);
  h.fnpts = f.u32(4);
  h.ffirst = f.f64(8);
  h.flast = f.f64(16);
  h.fxtype = f.u8(28);
  h.fytype = f.u8(29);
  return h;
}

Subheader Subheader::decode(std::span<const std::uint8_t, kSubheaderSize> b, ByteOrder order) {
  Fields f(b, order);
  return {f.i8(1), f.u32(16)};
}

OrdinateCoding OrdinateCoding::old_format(std::uint8_t flags, std::int32_t IEXP) {
  return {flags & kSixteenBit ? Integer16 : WordSwapped32, ByteOrder::Little, IEXP};
}

OrdinateCoding OrdinateCoding::new_format(std::uint8_t flags, std::int32_t exponent, ByteOrder order) {
  // The exponent byte 80h means floats, whatever the 16-bit flag says.
  Kind k = exponent == kFloatOrdinates ? Float32 : flags & kSixteenBit ? Integer16 : Integer32;
  return {k, order, exponent};
}

float OrdinateCoding::decode(recio::Runtime& rt, const std::uint8_t* p) const {
  Fields f(std::span<const std::uint8_t>(p, size()), order);
  switch (kind) {
    case Float32: return f.f32(0);
    case Integer16: return scaled_ordinate(rt, f.i16(0), exponent - 16);
    case Integer32: return scaled_ordinate(rt, f.i32(0), exponent - 32);
    case WordSwapped32: break;
  }
  return scaled_ordinate(rt, word_to_integer(p), exponent - 32);
}

std::int32_t word_to_integer(const std::uint8_t b[4]) {
  std::uint32_t u = (std::uint32_t{b[1]} << 24) | (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[3]} << 8) | b[2];
  return static_cast<std::int32_t>(u);
}

void integer_to_word(std::int32_t v, std::uint8_t b[4]) {
  auto u = static_cast<std::uint32_t>(v);
  b[0] = static_cast<std::uint8_t>(u >> 16);
  b[1] = static_cast<std::uint8_t>(u >> 24);
  b[2] = static_cast<std::uint8_t>(u);
  b[3] = static_cast<std::uint8_t>(u >> 8);
}

float scaled_ordinate(recio::Runtime& rt, std::int32_t v, std::int32_t shift) {
  if (v == 0 || shift < -400) return v < 0 ? -0.0f : 0.0f;  // far below the smallest binary32 value
  if (shift > 200) rt.math_fatal(recio::MathCondition::Overflow);
  // |V| <= 2^31 and -400 <= shift <= 200: V x 2^shift lies between 2^-400
  // and 2^231, so binary64 holds it exactly, far from its own subnormals, and
  // its conversion to binary32 is the one rounding. Below 2^127 that rounding
  // cannot overflow, and only larger scales need the check.
  const double exact = std::ldexp(static_cast<double>(v), shift);
  if (shift <= 96) return static_cast<float>(exact);
  return rt.fp_checked([exact] { return static_cast<float>(exact); });
}

void SPLIT2(std::int32_t value, std::int32_t& high, std::int32_t& low) {
  auto u = static_cast<std::uint32_t>(value);
  high = static_cast<std::int32_t>(u >> 16);
  low = static_cast<std::int32_t>(u & 0xffffu);
}

void SPLIT4(std::int32_t value, std::int32_t& b1, std::int32_t& b2, std::int32_t& b3, std::int32_t& b4) {
  auto u = static_cast<std::uint32_t>(value);
  b1 = static_cast<std::int32_t>(u >> 24);
  b2 = static_cast<std::int32_t>((u >> 16) & 0xffu);
  b3 = static_cast<std::int32_t>((u >> 8) & 0xffu);
  b4 = static_cast<std::int32_t>(u & 0xffu);
}

void PACK4(std::int32_t& value, std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t b4) {
  std::uint32_t u = (static_cast<std::uint32_t>(b1) << 24) + (static_cast<std::uint32_t>(b2) << 16) +
                    (static_cast<std::uint32_t>(b3) << 8) + static_cast<std::uint32_t>(b4);
  value = static_cast<std::int32_t>(u);
}

}  // namespace spc
