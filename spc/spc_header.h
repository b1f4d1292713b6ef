// The headers of the three SPC versions that real files use, and the number
// encodings of their fields and data. One version is written (the old format,
// 4Dh); all three are read.
//
//   4Dh  old format: a 256-byte header, little-endian, whose 32-bit integer
//        values keep their high 16-bit word first.
//   4Bh  new format: a 512-byte header and plain little-endian numbers.
//   4Ch  the new format with every number most significant byte first.
#pragma once

#include <cstdint>
#include <span>

#include "recio/runtime.h"

namespace spc {

constexpr std::uint8_t kOldFormat = 0x4D;
constexpr std::uint8_t kNewLittleEndian = 0x4B;
constexpr std::uint8_t kNewBigEndian = 0x4C;

// Flag bits of header byte 0.
constexpr std::uint8_t kSixteenBit = 0x01;      // integer ordinates of 16 bits, not 32
constexpr std::uint8_t kMultiSpectra = 0x04;    // several spectra: each subheader holds its exponent
constexpr std::uint8_t kOwnXyPairs = 0x40;      // each spectrum has its own abscissae and count
constexpr std::uint8_t kStoredAbscissae = 0x80; // the abscissae are stored, not evenly spaced

// The exponent byte that marks binary32 ordinates in the new format.
constexpr std::int32_t kFloatOrdinates = -128;

constexpr int kFirstGroup = 16;  // flags, version, exponent, count, first and last abscissa
constexpr int kSubheaderSize = 32;

enum class ByteOrder { Little, Big };

// Reads the numbers of a field area in one byte order. Offsets are from the
// start of the area; the caller keeps them inside it.
class Fields {
 public:
  Fields(std::span<const std::uint8_t> bytes, ByteOrder order) : b_(bytes), order_(order) {}

  std::uint8_t u8(std::size_t at) const { return b_[at]; }
  // A signed byte: the exponents of the new format, -128 to 127.
  std::int32_t i8(std::size_t at) const { return static_cast<std::int8_t>(b_[at]); }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(unsigned_of(at, 2)); }
  std::int32_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(unsigned_of(at, 4)); }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  float f32(std::size_t at) const;   // bit for bit, NaN payloads included
  double f64(std::size_t at) const;

 private:
  std::uint64_t unsigned_of(std::size_t at, int size) const;

  std::span<const std::uint8_t> b_;
  ByteOrder order_;
};

// The old-format header: 256 bytes. The fields the program reads and writes;
// the date, the reserved block and the tail block hold zeros when written.
struct OldHeader {
  static constexpr int kSize = 256;
  static constexpr int kTextGroup = 232;  // resolution text, reserved block, comment, tail block
  static constexpr int kResolutionAt = 24, kResolutionSize = 8;
  static constexpr int kCommentAt = 64, kCommentSize = 130;

  std::uint8_t flags = 0;
  std::uint8_t version = kOldFormat;
  std::int32_t IEXP = 0;  // a 16-bit two's-complement word in the file
  float count = 0.0f;     // the point count as a real
  float first = 0.0f, last = 0.0f;
  std::int32_t XTYPE = 0, YTYPE = 0;

  // The reader takes the header in its groups: bytes 0-15 (flags to last
  // abscissa), then bytes 16-19 (x-type, y-type, year); the rest is text.
  static OldHeader decode(std::span<const std::uint8_t, kFirstGroup> bytes);
  void decode_types(std::span<const std::uint8_t, 4> bytes);
  // Bytes 0-19 as the writer writes them.
  void encode(std::span<std::uint8_t, 20> bytes) const;
};

// The new-format header: 512 bytes; the fields a reader of the first spectrum needs.
struct NewHeader {
  static constexpr int kSize = 512;
  static constexpr int kResolutionAt = 36;  // nine characters; the first eight are read as in the old header
  static constexpr int kCommentAt = 88;     // 130 characters, as in the old header

  std::uint8_t flags = 0;
  ByteOrder order = ByteOrder::Little;
  std::int32_t fexp = 0;      // signed byte; kFloatOrdinates for binary32 ordinates
  std::uint32_t fnpts = 0;    // the point count, except with kOwnXyPairs
  double ffirst = 0.0, flast = 0.0;
  std::int32_t fxtype = 0, fytype = 0;

  static NewHeader decode(std::span<const std::uint8_t, kSize> bytes);
};

// The 32-byte subheader in front of each spectrum's data (new format).
struct Subheader {
  std::int32_t subexp = 0;     // signed byte, as fexp
  std::uint32_t subnpts = 0;   // the point count, meaningful only with kOwnXyPairs

  static Subheader decode(std::span<const std::uint8_t, kSubheaderSize> bytes, ByteOrder order);
};

// How the ordinates of a spectrum are stored, and their values.
struct OrdinateCoding {
  enum Kind { WordSwapped32, Integer32, Integer16, Float32 };
  Kind kind = WordSwapped32;
  ByteOrder order = ByteOrder::Little;
  std::int32_t exponent = 0;  // the stored integer V stands for V x 2^(exponent - bits)

  // The coding of the old format, and of the new one, from flags and exponent.
  static OrdinateCoding old_format(std::uint8_t flags, std::int32_t IEXP);
  static OrdinateCoding new_format(std::uint8_t flags, std::int32_t exponent, ByteOrder order);

  std::size_t size() const { return kind == Integer16 ? 2 : 4; }
  // The ordinate of one stored point: the scaled integer rounded once to
  // binary32 (overflow is the math report), or the float bit for bit.
  float decode(recio::Runtime& rt, const std::uint8_t* point) const;
};

// A data word of the old format and its integer: b0 = bits 16-23, b1 = bits
// 24-31, b2 = bits 0-7, b3 = bits 8-15.
std::int32_t word_to_integer(const std::uint8_t b[4]);
void integer_to_word(std::int32_t v, std::uint8_t b[4]);

// V x 2^shift exactly, rounded once to binary32. A result beyond the binary32
// range is the overflow report.
float scaled_ordinate(recio::Runtime& rt, std::int32_t v, std::int32_t shift);

// Takes a 32-bit pattern apart: its upper and lower 16 bits.
void SPLIT2(std::int32_t value, std::int32_t& high, std::int32_t& low);
// Its four bytes, most significant first.
void SPLIT4(std::int32_t value, std::int32_t& b1, std::int32_t& b2, std::int32_t& b3, std::int32_t& b4);
// value = b1 x 2^24 + b2 x 2^16 + b3 x 2^8 + b4 in wrapping 32-bit arithmetic.
void PACK4(std::int32_t& value, std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t b4);

}  // namespace spc
